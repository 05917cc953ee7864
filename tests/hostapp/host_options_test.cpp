/*
 * Builds command lines in memory and checks what ParseHostOptions, SplitTargetTexts and
 * ParseAxisLetters make of them. Words puts a program name before the given words, the parser
 * fills a HostOptions or an error text, and AxesText turns the three axis flags into a string that
 * can be compared at a glance. Accepted input is compared field by field. Refused input must
 * return false with an error, of which mostly the start is compared, so that the rest of a message
 * can be reworded freely.
 */
#include "hostapp/host_options.h"

#include <gtest/gtest.h>

#include <string.h>

#include <vector>

namespace {

// Holds borrowed pointers, which is enough here because the words are string literals. argv() has
// no null pointer after its last word, unlike the argv of main, so the parser has to stop at
// argc().
struct CommandLine {
  std::vector<const char*> words;
  int argc() const { return static_cast<int>(words.size()); }
  const char* const* argv() const { return words.data(); }
};

// The program name takes index 0, as in a real argv, so the first word given here is the first
// that counts as an argument.
CommandLine Words(std::initializer_list<const char*> words) {
  CommandLine line;
  line.words.push_back("tarvolin-host");
  line.words.insert(line.words.end(), words);
  return line;
}

// An axis that is off shows as a dash in its own place: {true, false, true} gives "x-z".
std::string AxesText(const bool (&axes)[3]) {
  std::string text;
  for (int axis = 0; axis < 3; ++axis) text += axes[axis] ? "xyz"[axis] : '-';
  return text;
}

// The target holds semicolons, so it is split at those alone and the comma in "1,5" stays within
// the X text. The axes "Zx" show that neither case nor order of the letters matters: they read as
// "x-z".
TEST(HostOptions, ReadsEveryOptionInAnyOrder) {
  const CommandLine line = Words({"--select", "all", "-o", "out.obj", "--axes", "Zx", "--plugin", "p.dll",
                                  "--target", "1,5;2.5d1;-7", "in.obj"});
  HostOptions options;
  std::string error;
  ASSERT_TRUE(ParseHostOptions(line.argc(), line.argv(), &options, &error)) << error;
  EXPECT_EQ(options.input, "in.obj");
  EXPECT_EQ(options.output, "out.obj");
  EXPECT_EQ(options.selection, "all");
  EXPECT_EQ(options.plugin, "p.dll");
  EXPECT_TRUE(options.scripted);
  EXPECT_EQ(options.targetTexts[0], "1,5");
  EXPECT_EQ(options.targetTexts[1], "2.5d1");
  EXPECT_EQ(options.targetTexts[2], "-7");
  EXPECT_EQ(AxesText(options.axes), "x-z");
  EXPECT_FALSE(options.help);
}

// Leaving out --target clears scripted, and the axes then keep their default of all three on.
TEST(HostOptions, WithoutTargetAPersonAnswersWithEveryAxisOn) {
  const CommandLine line = Words({"in.obj", "-o", "out.obj", "--select", "1-3"});
  HostOptions options;
  std::string error;
  ASSERT_TRUE(ParseHostOptions(line.argc(), line.argv(), &options, &error)) << error;
  EXPECT_FALSE(options.scripted);
  EXPECT_EQ(AxesText(options.axes), "xyz");
  EXPECT_EQ(options.plugin, "");
}

// The unknown word stands before --help and the required parts are absent, yet the parse succeeds.
// An error met on the way must therefore not end the parse before --help is found.
TEST(HostOptions, HelpWinsOverEverythingElse) {
  const CommandLine line = Words({"--bogus", "--help"});
  HostOptions options;
  std::string error;
  ASSERT_TRUE(ParseHostOptions(line.argc(), line.argv(), &options, &error));
  EXPECT_TRUE(options.help);
}

TEST(HostOptions, VersionLikeHelpWinsOverEverythingElse) {
  const CommandLine line = Words({"in.obj", "--bogus", "--version"});
  HostOptions options;
  std::string error;
  ASSERT_TRUE(ParseHostOptions(line.argc(), line.argv(), &options, &error));
  EXPECT_TRUE(options.version);
  EXPECT_FALSE(options.help);
}

// A null input marks the case that must fail: after -- the word "--help" is a file name, so it
// neither sets help nor makes up for the absent --select.
TEST(HostOptions, DoubleDashEndsTheOptions) {
  const struct {
    CommandLine line;
    const char* input;
  } cases[] = {
      {Words({"-o", "out.obj", "--select", "1", "--", "-in.obj"}), "-in.obj"},
      {Words({"-o", "out.obj", "--", "--help"}), nullptr},  // the input "--help", and no --select
      {Words({"-o", "out.obj", "--select", "1", "--", "--"}), "--"},
      {Words({"-o", "out.obj", "--select", "1", "--", "-"}), "-"},
  };
  for (const auto& c : cases) {
    HostOptions options;
    std::string error;
    const bool read = ParseHostOptions(c.line.argc(), c.line.argv(), &options, &error);
    EXPECT_FALSE(options.help);
    if (c.input == nullptr) {
      EXPECT_FALSE(read);
      // The input is filled in although the parse fails, which proves that the word was taken as a
      // file name.
      EXPECT_EQ(options.input, "--help");
      // 21 is the length of "missing --select LIST"; the usage that follows it is left out of the
      // comparison.
      EXPECT_EQ(error.compare(0, 21, "missing --select LIST"), 0) << error;
    } else {
      ASSERT_TRUE(read) << error;
      EXPECT_EQ(options.input, c.input);
    }
  }
}

TEST(HostOptions, AnInputThatLooksLikeAnOptionGetsAHint) {
  const CommandLine line = Words({"-in.obj", "-o", "out.obj", "--select", "1"});
  HostOptions options;
  std::string error;
  EXPECT_FALSE(ParseHostOptions(line.argc(), line.argv(), &options, &error));
  const std::string hint =
      "unknown option \"-in.obj\"; a file whose name begins with - is given as \"./-in.obj\" or after --";
  EXPECT_EQ(error.compare(0, hint.size(), hint), 0) << error;
}

// Apart from what its reason names, each line is complete, so that no other complaint can come
// first. The DEL character must appear in the message as the visible text \x7f, not as the raw
// byte.
TEST(HostOptions, RejectsCommandLinesItCannotRun) {
  const struct {
    CommandLine line;
    const char* reason;  // the start of the one-line error
  } cases[] = {
      {Words({"-o", "out.obj", "--select", "1"}), "missing the input file"},
      {Words({"in.obj", "--select", "1"}), "missing -o OUT.obj"},
      {Words({"in.obj", "-o", "out.obj"}), "missing --select LIST"},
      {Words({"in.obj", "other.obj", "-o", "out.obj", "--select", "1"}), "one input file only"},
      {Words({"in.obj", "--select", "1", "-o"}), "-o needs a value"},
      {Words({"in.obj", "-o", "a.obj", "-o", "b.obj", "--select", "1"}), "-o is given twice"},
      {Words({"in.obj", "-o", "out.obj", "--select", "1", "--target=1,2,3"}), "unknown option \"--target=1,2,3\""},
      {Words({"in.obj", "-o", "out.obj", "--select", "1", "--axes", "x"}), "--axes goes with --target"},
      {Words({"in.obj", "-o", "", "--select", "1"}), "a file name is empty"},
      {Words({"in.obj", "-o", "out.obj", "--select", "1", "--target", "1,2"}), "--target needs three texts"},
      {Words({"in.obj", "-o", "out.obj", "--select", "1", "--target", "1,\x7f,3"}),
       "--target: the Y text \"\\x7f\" holds a character that cannot be typed"},
      {Words({"in.obj", "-o", "out.obj", "--select", "1", "--target", "1,2,3", "--axes", "q"}),
       "--axes takes the letters"},
      {Words({"in.obj", "-o", "out.obj", "--select", "1", "--target", "1,2,3", "--axes", "xw"}),
       "--axes takes the letters x, y and z, each at most once, got \"xw\""},
      {Words({"in.obj", "-o", "out.obj", "--select", "1", "--target", "1,two,3"}),
       "--target: the Y text \"two\" has no digit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    HostOptions options;
    std::string error;
    EXPECT_FALSE(ParseHostOptions(c.line.argc(), c.line.argv(), &options, &error));
    // An error shorter than the reason compares as unequal, so an empty one fails here too.
    EXPECT_EQ(error.compare(0, strlen(c.reason), c.reason), 0) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// What is missing is said with the usage, so that one line tells how to
// give it.
TEST(HostOptions, AMissingPartIsRefusedWithTheUsage) {
  const CommandLine line = Words({"in.obj", "-o", "out.obj", "--target", "1,2,3"});
  HostOptions options;
  std::string error;
  EXPECT_FALSE(ParseHostOptions(line.argc(), line.argv(), &options, &error));
  // The whole text is compared here, not just its start, so the usage in parentheses is part of
  // what is promised.
  EXPECT_EQ(error, std::string("missing --select LIST (") + kHostUsage + ")");
}

// One semicolon anywhere changes the separator for the whole value; without one, commas separate.
// Blanks and odd spellings pass through unchanged, and neither length nor size is limited: texts
// of 31 and 32 characters and 1e39 are all accepted.
TEST(HostOptions, SplitsTheTargetIntoTheTextsAPersonWouldType) {
  const struct {
    const char* value;
    const char* x;
    const char* y;
    const char* z;
  } cases[] = {
      {"1,2,3", "1", "2", "3"},
      {"1,5;0;-0", "1,5", "0", "-0"},  // a semicolon anywhere: commas belong to the texts
      {" .5,+3.,1e3", " .5", "+3.", "1e3"},
      {"2.5d1,x1,1 2", "2.5d1", "x1", "1 2"},  // the dialog decides what these read as
      {"1234567890123456789012345678901,0,0", "1234567890123456789012345678901", "0", "0"},
      // What the dialog makes of these is the plug-in's to decide.
      {"12345678901234567890123456789012,0,0", "12345678901234567890123456789012", "0", "0"},
      {"0;1e39;0", "0", "1e39", "0"},
      {"-1d999,0,0", "-1d999", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string texts[3];
    std::string error;
    ASSERT_TRUE(SplitTargetTexts(c.value, texts, &error)) << error;
    EXPECT_EQ(texts[0], c.x);
    EXPECT_EQ(texts[1], c.y);
    EXPECT_EQ(texts[2], c.z);
  }
}

// "1,2,3;" is refused although it has three numbers: its semicolon becomes the separator, which
// leaves "1,2,3" and an empty text. "1,,3" has three texts, but one is empty, and in "a,b,c" none
// has a digit.
TEST(HostOptions, RefusesTargetsThatCannotBeTypedOrAreSurelyMistakes) {
  const char* cases[] = {
      "1,2",        "1,2,3,4", "1;2", "1;2;3;4", "1,,3", "a,b,c", "1,2,3;",
      "1,\t2,3",    // a tab would move the focus, not enter a character
      "1,2,\xE9",   // not ASCII: no key sends that byte alike in every code page
  };
  for (const char* value : cases) {
    SCOPED_TRACE(value);
    // Preset so that a refusal can be seen to leave the caller's text as it was.
    std::string texts[3] = {"kept", "kept", "kept"};
    std::string error;
    EXPECT_FALSE(SplitTargetTexts(value, texts, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(texts[0], "kept");
  }
}

// An empty value is valid and turns every axis off, while an empty expectation means refusal. A
// letter counts as repeated whatever its case, hence "Yy" is refused.
TEST(HostOptions, AxisLetters) {
  const struct {
    const char* value;
    const char* axes;  // "" when refused
  } cases[] = {
      {"", "---"},  {"x", "x--"}, {"XYZ", "xyz"}, {"zx", "x-z"}, {"Yy", ""},
      {"xx", ""},   {"w", ""},    {"x y", ""},    {"xyzx", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // A mixed preset tests both outcomes: success must clear flags as well as set them ("" turns
    // x-z into ---), and a refusal must leave x-z standing.
    bool axes[3] = {true, false, true};
    std::string error;
    const bool read = ParseAxisLetters(c.value, axes, &error);
    EXPECT_EQ(read, c.axes[0] != '\0');
    EXPECT_EQ(AxesText(axes), read ? c.axes : "x-z");
  }
}

}  // namespace
