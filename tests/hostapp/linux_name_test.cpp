#include "hostapp/linux_name.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

// Relative names start from /work/d and absolute ones ignore it. A ".." drops the part before it
// and stops at the root: "a/../../b//c/./x" goes through /work/d/a, /work/d and /work to
// /work/b/c/x.
TEST(LinuxName, ReachesEveryNameByItsBytesUnderWinesUnixPrefix) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      // Windows' device names, drive letters, trailing dots and spaces and
      // the characters it refuses are Linux names like any other.
      {"nul.obj", "\\\\?\\unix\\work\\d\\nul.obj"},
      {"/work/d/nul.obj", "\\\\?\\unix\\work\\d\\nul.obj"},
      {"aux.obj", "\\\\?\\unix\\work\\d\\aux.obj"},
      {"CON", "\\\\?\\unix\\work\\d\\CON"},
      {"a:b.obj", "\\\\?\\unix\\work\\d\\a:b.obj"},
      {"end.", "\\\\?\\unix\\work\\d\\end."},
      {"end ", "\\\\?\\unix\\work\\d\\end "},
      {"?*<>|\".obj", "\\\\?\\unix\\work\\d\\?*<>|\".obj"},
      {"Case.OBJ", "\\\\?\\unix\\work\\d\\Case.OBJ"},
      {"caf\xC3\xA9/\xE5\xAE\xB6.obj", "\\\\?\\unix\\work\\d\\caf\xC3\xA9\\\xE5\xAE\xB6.obj"},
      // Wine refuses "." and ".." parts and empty ones: they are walked here.
      {"./x.obj", "\\\\?\\unix\\work\\d\\x.obj"},
      {"../x.obj", "\\\\?\\unix\\work\\x.obj"},
      {"a/../../b//c/./x", "\\\\?\\unix\\work\\b\\c\\x"},
      {"/../../x", "\\\\?\\unix\\x"},
      {"//work///x", "\\\\?\\unix\\work\\x"},
      {"/", "\\\\?\\unix\\"},
      {"..", "\\\\?\\unix\\work"},
      {"-in.obj", "\\\\?\\unix\\work\\d\\-in.obj"},
  };
  for (const auto& c : cases) {
    const WineRoute route = RouteForLinuxName(c.name, "/work/d");
    EXPECT_EQ(route.path, c.path) << c.name;
    EXPECT_TRUE(route.listed.empty()) << c.name;
  }
}

// Once one part needs listing, all later parts follow it into listed, even plain ones such as
// "m.obj", because the path ends at the folder before it.
TEST(LinuxName, FindsEachPartFromTheFirstThatHoldsABackslashByListing) {
  // Wine would split "a\b.obj" into a folder and a file.
  WineRoute route = RouteForLinuxName("a\\b.obj", "/work/d");
  EXPECT_EQ(route.path, "\\\\?\\unix\\work\\d");
  EXPECT_EQ(route.listed, std::vector<std::string>({"a\\b.obj"}));

  route = RouteForLinuxName("/x\\y/z?/m.obj", "/work/d");
  // The very first part holds the backslash, so the path is the bare root and keeps its closing
  // backslash.
  EXPECT_EQ(route.path, "\\\\?\\unix\\");
  EXPECT_EQ(route.listed, std::vector<std::string>({"x\\y", "z?", "m.obj"}));

  // The current folder's own parts as well.
  route = RouteForLinuxName("m.obj", "/work/a\\b");
  EXPECT_EQ(route.path, "\\\\?\\unix\\work");
  EXPECT_EQ(route.listed, std::vector<std::string>({"a\\b", "m.obj"}));
}

// The slash survives only as folderExpected; the path is the same as without it.
TEST(LinuxName, ATrailingSlashAsksForAFolder) {
  EXPECT_TRUE(RouteForLinuxName("x.obj/", "/w").folderExpected);
  EXPECT_TRUE(RouteForLinuxName("/w/", "/").folderExpected);
  EXPECT_FALSE(RouteForLinuxName("x.obj", "/w").folderExpected);
  EXPECT_EQ(RouteForLinuxName("x.obj/", "/w").path, "\\\\?\\unix\\w\\x.obj");
}

// Only the last part of the name counts: the dot in the folder "plug-ins.d" is no extension for
// "tarvolin". A closing dot is accepted, a closing space is not.
TEST(LinuxName, AModuleNameThatWinesLoaderWouldChangeIsNamed) {
  const struct {
    const char* name;
    const char* problem;  // its start, or null
  } cases[] = {
      {"/w/tarvolin.dll", nullptr},
      {"tar?vo:l*in.dll.", nullptr},
      {"/w/plug-ins.d/tarvolin", "its name has no extension"},
      {"tarvolin", "its name has no extension"},
      {"tarvolin.dll ", "its name ends in a space"},
      {"/w/a b/tarvolin.dll", nullptr},
  };
  for (const auto& c : cases) {
    const char* problem = ModuleNameProblem(c.name);
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, nullptr) << c.name;
    } else {
      // Has to stop the test on null, since the next line builds a string from the pointer.
      ASSERT_NE(problem, nullptr) << c.name;
      EXPECT_EQ(std::string(problem).compare(0, strlen(c.problem), c.problem), 0) << problem;
    }
  }
}

}  // namespace
