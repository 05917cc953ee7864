// The command's dialog under a regional setting whose decimal separator is a
// comma: the user's setting, the dialog thread's locale and the C runtime's
// locale all German-like. Number text must still be read and written with
// ".", as the C locale does. (Its own executable: the C runtime's locale is
// process-wide, and must not leak into other tests if this one fails.)

#include "res/axis_controls.h"
#include "standin/dialog_input.h"
#include "tests/command/command_fixture.h"
#include "tests/command/fixed_values.h"
#include "tests/support/give_up.h"
#include "standin/pe_image.h"

#include "expected_command_values.h"

#include <locale.h>
#include <string.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

const LCID kGerman = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);

// The plug-in's C runtime, whose locale the test switches: not a copy linked
// into the test, but the module the plug-in imports from.
const char kRuntime[] = "msvcrt.dll";

typedef char*(__cdecl* SetLocaleFunction)(int, const char*);
typedef struct lconv*(__cdecl* LocaleConventionsFunction)();

std::string SeparatorOf(LCID locale) {
  char text[8] = "";
  GetLocaleInfoA(locale, LOCALE_SDECIMAL, text, sizeof text);
  return text;
}

// The user's own decimal separator, changed for the test and put back
// afterwards (it lives in the user's registry, beyond this process).
char g_savedUserSeparator[8] = "";
void RestoreUserSeparator() {
  if (g_savedUserSeparator[0] != '\0')
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, g_savedUserSeparator);
}

class CommandLocaleTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    if (HasFatalFailure()) return;
    HMODULE runtime = GetModuleHandleA(kRuntime);
    ASSERT_NE(runtime, nullptr);
    ASSERT_NE(ImportedFunction(Plugin().module, kRuntime, "malloc"), nullptr)
        << "the plug-in does not use " << kRuntime;
    FARPROC set = GetProcAddress(runtime, "setlocale");
    FARPROC conventions = GetProcAddress(runtime, "localeconv");
    memcpy(&setLocale_, &set, sizeof setLocale_);
    memcpy(&localeConventions_, &conventions, sizeof localeConventions_);
    ASSERT_TRUE(setLocale_ != nullptr && localeConventions_ != nullptr);

    ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, g_savedUserSeparator,
                             sizeof g_savedUserSeparator),
              0);
    SetGiveUpCleanup(RestoreUserSeparator);
    ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, ","));
    ASSERT_EQ(SeparatorOf(LOCALE_USER_DEFAULT), ",");

    ASSERT_NE(setLocale_(LC_ALL, "German"), nullptr);
    ASSERT_STREQ(localeConventions_()->decimal_point, ",") << "the C runtime's locale did not switch";
  }

  void TearDown() override {
    if (setLocale_ != nullptr) setLocale_(LC_ALL, "C");
    RestoreUserSeparator();
    SetGiveUpCleanup(nullptr);
    CommandTest::TearDown();
  }

  SetLocaleFunction setLocale_ = nullptr;
  LocaleConventionsFunction localeConventions_ = nullptr;
};

TEST_F(CommandLocaleTest, NumberTextKeepsTheDecimalPointUnderACommaLocale) {
  // Vertex 0 is the selection: it lands exactly on the target that the
  // dialog read.
  const size_t count = std::size(kLocaleMovePoints);
  document_ = MakeDocument(standin_, {ObjectSetup{Points(kLocaleMovePoints, count), {1, 0}}}, 0);
  ASSERT_NE(document_, nullptr);

  CommandOptions options;
  LCID threadLocale = 0;
  std::string threadSeparator;
  std::string runtimeSeparator;
  options.prepareHostThread = [&] {
    SetThreadLocale(kGerman);
    threadLocale = GetThreadLocale();
    threadSeparator = SeparatorOf(threadLocale);
    runtimeSeparator = localeConventions_()->decimal_point;
  };
  std::vector<std::string> initialTexts;
  std::string steppedText;
  const CommandOutcome outcome = Run(
      0,
      [&](HWND dialog) {
        for (const AxisControlIds& row : kAxisControls) initialTexts.push_back(TextOf(dialog, row.edit));
        // One step of the Z spinner by the arrow key in its edit.
        FocusControl(dialog, kAxisControls[2].edit);
        PressKey(Control(dialog, kAxisControls[2].edit), VK_UP);
        steppedText = TextOf(dialog, kAxisControls[2].edit);
        TypeInto(dialog, kAxisControls[0].edit, "1.5");
        TypeInto(dialog, kAxisControls[1].edit, "1,5");
        ClickButton(dialog, kOkId);
      },
      options);

  // Expected: the dialog ran under the German locale everywhere...
  EXPECT_EQ(threadLocale, kGerman);
  EXPECT_EQ(threadSeparator, ",");
  EXPECT_EQ(runtimeSeparator, ",");
  // ...and still wrote "0.000" and the stepped text with a point, read
  // "1.5" as 1.5 and "1,5" as 1 (the comma ends the number), and read the
  // stepped text back with its point: the object moves as the C locale says.
  EXPECT_EQ(initialTexts, std::vector<std::string>({"0.000", "0.000", "0.000"}));
  EXPECT_EQ(steppedText, kLocaleSteppedText);
  EXPECT_EQ(outcome.result, 1);
  const std::vector<VertexPoint> points = PointsOf(standin_, document_, 0);
  const std::vector<VertexPoint> expected = Points(kLocaleMoveExpected, count);
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_TRUE(SameBits(points[i], expected[i]))
        << "vertex " << i << ": " << Hex(points[i].x) << " " << Hex(points[i].y) << " " << Hex(points[i].z);
  }
}

}  // namespace
