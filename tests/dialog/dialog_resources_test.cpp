// The resources as the built plug-in carries them: template 101 field by
// field, string 103, the version record, all in language Japanese (1041).

#include "res/axis_controls.h"
#include "res/resource_ids.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);

HMODULE Plugin() {
  static HMODULE module = LoadLibraryExA(TARVOLIN_DLL_PATH, nullptr, 0);
  return module;
}

struct Bytes {
  const unsigned char* data = nullptr;
  size_t size = 0;
};

Bytes ResourceBytes(LPCSTR type, LPCSTR name) {
  Bytes b;
  HRSRC found = FindResourceExA(Plugin(), type, name, kJapanese);
  if (found == nullptr) return b;
  HGLOBAL loaded = LoadResource(Plugin(), found);
  b.data = static_cast<const unsigned char*>(LockResource(loaded));
  b.size = SizeofResource(Plugin(), found);
  return b;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR out) {
  reinterpret_cast<std::vector<WORD>*>(out)->push_back(language);
  return TRUE;
}

std::vector<WORD> Languages(LPCSTR type, LPCSTR name) {
  std::vector<WORD> languages;
  EnumResourceLanguagesA(Plugin(), type, name, CollectLanguage, reinterpret_cast<LONG_PTR>(&languages));
  return languages;
}

// Reads the little-endian fields of a resource in order, failing the test
// instead of reading past its end.
class Reader {
 public:
  explicit Reader(Bytes b) : b_(b) {}

  uint16_t Word() {
    uint16_t v = 0;
    Take(&v, sizeof v);
    return v;
  }
  uint32_t Dword() {
    uint32_t v = 0;
    Take(&v, sizeof v);
    return v;
  }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  uint8_t Byte() {
    uint8_t v = 0;
    Take(&v, sizeof v);
    return v;
  }
  // A NUL-terminated UTF-16 string.
  std::wstring String() {
    std::wstring s;
    for (uint16_t c = Word(); c != 0 && !failed_; c = Word()) s += static_cast<wchar_t>(c);
    return s;
  }
  // A string, or 0xFFFF and an ordinal (returned as "#<ordinal>").
  std::wstring StringOrOrdinal() {
    size_t start = at_;
    if (Word() == 0xFFFF) return L"#" + std::to_wstring(Word());
    at_ = start;
    return String();
  }
  void AlignToDword() { at_ = (at_ + 3) & ~static_cast<size_t>(3); }
  size_t at() const { return at_; }
  bool failed() const { return failed_; }

 private:
  void Take(void* out, size_t n) {
    if (at_ + n > b_.size) {
      failed_ = true;
      return;
    }
    memcpy(out, b_.data + at_, n);
    at_ += n;
  }

  Bytes b_;
  size_t at_ = 0;
  bool failed_ = false;
};

std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return s;
}

TEST(DialogResourcesTest, PluginLoads) { ASSERT_NE(Plugin(), nullptr) << TARVOLIN_DLL_PATH; }

TEST(DialogResourcesTest, TemplateAndStringExistInJapaneseOnly) {
  const std::vector<WORD> japaneseOnly = {kJapanese};
  EXPECT_EQ(Languages(RT_DIALOG, MAKEINTRESOURCEA(101)), japaneseOnly);
  // Strings 96 ... 111 share block 7.
  EXPECT_EQ(Languages(RT_STRING, MAKEINTRESOURCEA(103 / 16 + 1)), japaneseOnly);
  EXPECT_EQ(Languages(RT_VERSION, MAKEINTRESOURCEA(1)), japaneseOnly);
}

struct ItemTemplate {
  DWORD style;
  short x, y, cx, cy;
  DWORD id;
  const wchar_t* windowClass;  // "#128" and so on for the predefined classes
  const wchar_t* title;
};

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// The twelve controls in template order, which is the tab order.
const ItemTemplate kItems[] = {
    {kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 12, 20, 12, 1010, L"#128", L"&X"},
    {kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 36, 12, 48, 12, 1001, L"#129", L""},
    {kChild | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 88, 12, 9, 12, 1002, L"msctls_updown32", L""},
    {kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 30, 20, 12, 1011, L"#128", L"&Y"},
    {kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 36, 31, 48, 12, 1003, L"#129", L""},
    {kChild | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 88, 30, 9, 12, 1004, L"msctls_updown32", L""},
    {kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 48, 20, 12, 1012, L"#128", L"&Z"},
    {kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 36, 48, 48, 12, 1005, L"#129", L""},
    {kChild | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 88, 48, 9, 12, 1006, L"msctls_updown32", L""},
    {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 16, 72, 38, 13, 1, L"#128", L"&OK"},
    {kChild | WS_TABSTOP | BS_PUSHBUTTON, 56, 72, 36, 13, 2, L"#128", L"&Cancel"},
    {kChild | BS_GROUPBOX, 4, 0, 88, 68, 0xFFFFFFFF, L"#128", L"移動位置"},
};

TEST(DialogResourcesTest, TemplateHasEveryFieldOfTheMoveDialog) {
  Bytes bytes = ResourceBytes(RT_DIALOG, MAKEINTRESOURCEA(101));
  ASSERT_NE(bytes.data, nullptr);
  Reader r(bytes);
  // The extended template's header.
  EXPECT_EQ(r.Word(), 1);       // dlgVer
  EXPECT_EQ(r.Word(), 0xFFFF);  // signature
  EXPECT_EQ(r.Dword(), 0u);     // helpID
  EXPECT_EQ(r.Dword(), 0u);     // exStyle
  EXPECT_EQ(r.Dword(), static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
  EXPECT_EQ(r.Word(), 12);  // cDlgItems
  EXPECT_EQ(r.Short(), 0);  // x
  EXPECT_EQ(r.Short(), 0);  // y
  EXPECT_EQ(r.Short(), 98);  // cx
  EXPECT_EQ(r.Short(), 90);  // cy
  EXPECT_EQ(r.StringOrOrdinal(), L"");  // no menu
  EXPECT_EQ(r.StringOrOrdinal(), L"");  // the platform's dialog class
  EXPECT_EQ(r.String(), L"tarvolin v1.00");
  EXPECT_EQ(r.Word(), 9);    // pointsize
  EXPECT_EQ(r.Word(), 400);  // weight
  EXPECT_EQ(r.Byte(), 0);    // italic
  EXPECT_EQ(r.Byte(), 0);    // charset
  EXPECT_EQ(r.String(), L"Tahoma");
  ASSERT_FALSE(r.failed());

  for (const ItemTemplate& item : kItems) {
    SCOPED_TRACE(static_cast<int>(item.id));
    r.AlignToDword();
    EXPECT_EQ(r.Dword(), 0u);  // helpID
    EXPECT_EQ(r.Dword(), 0u);  // exStyle
    EXPECT_EQ(r.Dword(), item.style);
    EXPECT_EQ(r.Short(), item.x);
    EXPECT_EQ(r.Short(), item.y);
    EXPECT_EQ(r.Short(), item.cx);
    EXPECT_EQ(r.Short(), item.cy);
    EXPECT_EQ(r.Dword(), item.id);
    // The predefined classes are ordinals; a class name matches without
    // regard to case, as window classes do (the resource compiler stores
    // it upper-cased).
    EXPECT_EQ(Upper(r.StringOrOrdinal()), Upper(item.windowClass));
    EXPECT_EQ(r.StringOrOrdinal(), item.title);
    EXPECT_EQ(r.Word(), 0);  // no creation data
    ASSERT_FALSE(r.failed());
  }
  // Nothing after the last item but padding.
  EXPECT_LE(bytes.size - r.at(), 3u);
}

// The code finds each axis's controls in one table: the template's rows of
// three, a check box, an edit and a spinner for X, then Y, then Z.
TEST(DialogResourcesTest, AxisTableNamesEachRowOfTheTemplate) {
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    EXPECT_EQ(static_cast<DWORD>(kAxisControls[axis].check), kItems[3 * axis].id);
    EXPECT_EQ(static_cast<DWORD>(kAxisControls[axis].edit), kItems[3 * axis + 1].id);
    EXPECT_EQ(static_cast<DWORD>(kAxisControls[axis].spinner), kItems[3 * axis + 2].id);
  }
}

// "頂点を1つ以上選択してください。"
const wchar_t kSelectVerticesText[] = L"頂点を1つ以上選択してください。";
// The same in code page 932, byte by byte.
const char kSelectVerticesCp932[] =
    "\x92\xB8\x93\x5F\x82\xF0\x31\x82\xC2\x88\xC8\x8F\xE3\x91\x49\x91\xF0\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3"
    "\x82\xA2\x81\x42";

TEST(DialogResourcesTest, String103IsTheSelectionWarning) {
  // Block 7 holds strings 96 ... 111, each a length and that many UTF-16
  // units; only 103, the eighth, has any.
  Bytes bytes = ResourceBytes(RT_STRING, MAKEINTRESOURCEA(103 / 16 + 1));
  ASSERT_NE(bytes.data, nullptr);
  Reader r(bytes);
  for (int i = 0; i < 16; ++i) {
    uint16_t length = r.Word();
    std::wstring text;
    for (uint16_t k = 0; k < length; ++k) text += static_cast<wchar_t>(r.Word());
    if (96 + i == 103) {
      EXPECT_EQ(text, kSelectVerticesText);
    } else {
      EXPECT_EQ(length, 0) << "string " << 96 + i;
    }
  }
  ASSERT_FALSE(r.failed());

  // Expected: the code page 932 bytes, in a 128-byte buffer as the command
  // loads them (the prefix runs with code page 932).
  ASSERT_EQ(GetACP(), 932u);
  char buffer[128];
  memset(buffer, 0x7F, sizeof buffer);
  int length = LoadStringA(Plugin(), IDS_SELECT_VERTICES, buffer, sizeof buffer);
  EXPECT_EQ(length, static_cast<int>(sizeof kSelectVerticesCp932 - 1));
  EXPECT_STREQ(buffer, kSelectVerticesCp932);
}

TEST(DialogResourcesTest, VersionRecordNamesTheProduct) {
  Bytes bytes = ResourceBytes(RT_VERSION, MAKEINTRESOURCEA(1));
  ASSERT_NE(bytes.data, nullptr);
  // VS_VERSIONINFO: three words, the key "VS_VERSION_INFO", padding, then
  // the fixed record.
  Reader r(bytes);
  r.Word();
  EXPECT_EQ(r.Word(), sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(r.Word(), 0);  // binary value
  EXPECT_EQ(r.String(), L"VS_VERSION_INFO");
  r.AlignToDword();
  ASSERT_LE(r.at() + sizeof(VS_FIXEDFILEINFO), bytes.size);
  VS_FIXEDFILEINFO fixed;
  memcpy(&fixed, bytes.data + r.at(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00000000u);  // .0.0
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0x00000000u);
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_DLL));

  // The strings, through the platform's own reader, under the translation
  // the record declares: Japanese, UTF-16.
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(Plugin(), path, MAX_PATH), 0u);
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));
  WORD* translation = nullptr;
  UINT translationSize = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                             &translationSize));
  ASSERT_EQ(translationSize, 4u);
  EXPECT_EQ(translation[0], 0x0411);
  EXPECT_EQ(translation[1], 1200);
  char* product = nullptr;
  UINT productSize = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\041104b0\\ProductName",
                             reinterpret_cast<void**>(&product), &productSize));
  EXPECT_STREQ(product, "tarvolin");
  char* description = nullptr;
  UINT descriptionSize = 0;
  EXPECT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\041104b0\\FileDescription",
                             reinterpret_cast<void**>(&description), &descriptionSize));
}

}  // namespace
