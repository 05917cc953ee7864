// The plug-in's identity exports, called as the host calls them: tarvolin.dll
// loaded with LoadLibrary, every export found by its plain name.

#include "host/plugin_interface.h"
#include "tests/win/support/call_with_words.h"
#include "tests/win/support/module_paths.h"
#include "standin/pe_image.h"

#include "expected_identity_bytes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the host interface fixes, written here independently of the plug-in.
constexpr int kExpectedInterfaceVersion = 561;
constexpr int kExpectedPlugInKind = 4;
constexpr uint32_t kExpectedIdFirst = 0xDEAD1200u;
constexpr uint32_t kExpectedIdSecond = 0x125F0003u;
constexpr size_t kNameTextBytes = 32;
constexpr size_t kCommandTextBytes = 18;
constexpr size_t kSpacesAfterNameText = 3;
static_assert(sizeof kExpectedNameText == kNameTextBytes, "the name text is 32 bytes in code page 932");
static_assert(sizeof kExpectedCommandText == kCommandTextBytes,
              "the command text is 18 bytes in code page 932");

const uint32_t kGuard = 0xA5A5A5A5u;

class PlugInExportsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plugin_ = LoadLibraryA(ModulePath("tarvolin").c_str()); }

  void SetUp() override {
    ASSERT_NE(plugin_, nullptr) << "tarvolin.dll did not load from " << ModulePath("tarvolin");
  }

  template <typename F>
  static F Export(const char* name) {
    FARPROC address = GetProcAddress(plugin_, name);
    F f;
    memcpy(&f, &address, sizeof f);
    return f;
  }

  // The string's bytes up to and without its NUL, read no further than the
  // end of the module's image.
  static std::string StringInImage(const char* s) {
    const ImageExtent image = ModuleImage(plugin_);
    std::string bytes;
    for (const char* p = s; image.Holds(p); ++p) {
      if (*p == '\0') return bytes;
      bytes.push_back(*p);
    }
    ADD_FAILURE() << "no NUL before the end of the module's image";
    return bytes;
  }

  static HMODULE plugin_;
};

HMODULE PlugInExportsTest::plugin_ = nullptr;

std::string Bytes(const unsigned char* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// ---------------------------------------------------------------------------
// The export table

TEST_F(PlugInExportsTest, ExportsEveryFunctionByPlainNameAndNothingElse) {
  std::vector<std::string> expected = {"MQCheckVersion",  "MQEnumString",    "MQGetPlugInID",
                                       "MQGetPlugInName", "MQGetPlugInType", "MQInit",
                                       "MQModifyObject"};
  std::vector<std::string> names = ExportedNames(plugin_);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  for (const std::string& name : expected) EXPECT_NE(GetProcAddress(plugin_, name.c_str()), nullptr) << name;
}

// The host calls every export as __cdecl: a function that popped its own
// arguments would leave the host's stack off.
TEST_F(PlugInExportsTest, ExportsLeaveTheirArgumentsToTheCaller) {
  uint32_t first = 0;
  uint32_t second = 0;
  const char* unloadable = "Z:\\nonexistent\\tarvolin-no-such-host.dll";
  const struct {
    const char* name;
    std::initializer_list<ArgumentWord> words;
  } cases[] = {
      {"MQCheckVersion", {kExpectedInterfaceVersion}},
      {"MQGetPlugInID", {Word(&first), Word(&second)}},
      {"MQEnumString", {0}},
      {"MQInit", {Word(unloadable)}},
      // Any index but 0 returns before the host is called.
      {"MQModifyObject", {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const void* function = reinterpret_cast<const void*>(GetProcAddress(plugin_, c.name));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(CallWithWords(function, c.words).argumentBytesLeft, ArgumentBytes(c.words.size()));
  }
}

// ---------------------------------------------------------------------------
// Interface version, kind and identity

TEST_F(PlugInExportsTest, CheckVersionAnswers561WhateverItIsPassed) {
  const CheckVersionExport checkVersion = Export<CheckVersionExport>("MQCheckVersion");
  ASSERT_NE(checkVersion, nullptr);
  const uint32_t arguments[] = {0, 1, 560, 561, 562, 0x0231, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
  for (uint32_t argument : arguments)
    EXPECT_EQ(checkVersion(static_cast<int>(argument)), kExpectedInterfaceVersion) << argument;
}

TEST_F(PlugInExportsTest, PlugInTypeIsFour) {
  const GetPlugInTypeExport getType = Export<GetPlugInTypeExport>("MQGetPlugInType");
  ASSERT_NE(getType, nullptr);
  EXPECT_EQ(getType(), kExpectedPlugInKind);
}

// Each identity word lands in its own pointer's word and nowhere beside it,
// also when the two words are adjacent or given the other way round.
TEST_F(PlugInExportsTest, PlugInIdWritesOneWordThroughEachPointer) {
  const GetPlugInIdExport getId = Export<GetPlugInIdExport>("MQGetPlugInID");
  ASSERT_NE(getId, nullptr);
  const struct {
    const char* what;
    int firstAt;
    int secondAt;
  } cases[] = {
      {"apart", 1, 3},
      {"adjacent", 1, 2},
      {"second before first", 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t words[5] = {kGuard, kGuard, kGuard, kGuard, kGuard};
    getId(&words[c.firstAt], &words[c.secondAt]);
    for (int i = 0; i < 5; ++i) {
      const uint32_t expected = i == c.firstAt    ? kExpectedIdFirst
                                : i == c.secondAt ? kExpectedIdSecond
                                                  : kGuard;
      EXPECT_EQ(words[i], expected) << "word " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Name and command strings

TEST_F(PlugInExportsTest, NameIsTheTextThenThreeSpacesThenANotice) {
  const GetPlugInNameExport getName = Export<GetPlugInNameExport>("MQGetPlugInName");
  ASSERT_NE(getName, nullptr);
  const std::string name = StringInImage(getName());
  ASSERT_GT(name.size(), kNameTextBytes + kSpacesAfterNameText);

  EXPECT_EQ(name.substr(0, kNameTextBytes), Bytes(kExpectedNameText, sizeof kExpectedNameText));
  EXPECT_EQ(name.substr(kNameTextBytes, kSpacesAfterNameText), std::string(kSpacesAfterNameText, ' '));

  // The maker's notice: a year and a holder, in plain printable text.
  const std::string notice = name.substr(kNameTextBytes + kSpacesAfterNameText);
  EXPECT_NE(notice[0], ' ') << "exactly three spaces come before the notice";
  bool year = false;
  for (size_t i = 0; i + 4 <= notice.size(); ++i) {
    year = year || std::all_of(notice.begin() + i, notice.begin() + i + 4,
                               [](char c) { return c >= '0' && c <= '9'; });
  }
  EXPECT_TRUE(year) << notice;
  EXPECT_TRUE(std::any_of(notice.begin(), notice.end(), [](char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  })) << notice;
  for (char c : notice)
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
}

TEST_F(PlugInExportsTest, CommandStringZeroIsTheCommandText) {
  const EnumStringExport enumString = Export<EnumStringExport>("MQEnumString");
  ASSERT_NE(enumString, nullptr);
  const char* command = enumString(0);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(StringInImage(command), Bytes(kExpectedCommandText, sizeof kExpectedCommandText));
}

TEST_F(PlugInExportsTest, EveryOtherCommandIndexIsNull) {
  const EnumStringExport enumString = Export<EnumStringExport>("MQEnumString");
  ASSERT_NE(enumString, nullptr);
  const int indexes[] = {1, -1, 2, 3, 0x100, INT_MAX, INT_MIN};
  for (int index : indexes) EXPECT_EQ(enumString(index), nullptr) << index;
}

// The host keeps the pointers it is given: both strings are the module's own
// static data, the same on every call.
TEST_F(PlugInExportsTest, StringsLiveInTheModule) {
  const GetPlugInNameExport getName = Export<GetPlugInNameExport>("MQGetPlugInName");
  const EnumStringExport enumString = Export<EnumStringExport>("MQEnumString");
  ASSERT_NE(getName, nullptr);
  ASSERT_NE(enumString, nullptr);
  const ImageExtent image = ModuleImage(plugin_);
  EXPECT_TRUE(image.Holds(getName()));
  EXPECT_TRUE(image.Holds(enumString(0)));
  EXPECT_EQ(getName(), getName());
  EXPECT_EQ(enumString(0), enumString(0));
}

}  // namespace
