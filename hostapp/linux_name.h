#pragma once

// How a Linux name reaches, under Wine, exactly the file it names.
//
// A name in a Windows form passes through Windows' rules: NUL, AUX, COM1
// and CON are devices in every folder, trailing dots and spaces are cut
// off, "a:b" is drive A:, ? * < > | " are refused, and a name that is not
// there is looked up again ignoring case. Wine takes a path that begins
// with \\?\unix\ as the Linux path that follows, by its bytes and case,
// with none of those rules; but it splits it at \ as well as at /, and it
// refuses "." and ".." parts. So the name is made absolute and its "." and
// ".." parts are taken out first; a part that holds \ cannot be written in
// such a path at all, and is found instead by listing the folder it is in.
// Portable, so that it is tested natively.

#include <string>
#include <vector>

struct WineRoute {
  // "\\?\unix\..." for the parts up to the first one that holds a "\"; the
  // whole name when none does.
  std::string path;
  // The parts after it, each to be found by its exact name in the listing
  // of the folder reached so far.
  std::vector<std::string> listed;
  // The name ends in "/": what it names must be a folder.
  bool folderExpected = false;
};

// The route to `name`, absolute or relative to `folder` (the current
// folder's absolute Linux name). Repeated slashes and "." parts go; ".."
// takes away the part before it, as "cd .." does, and stays at "/".
WineRoute RouteForLinuxName(const std::string& name, const std::string& folder);

// Why Wine's loader would load another file than the module `name` names,
// or null when it loads that one: it adds ".dll" to a name whose last part
// has no extension, and cuts the spaces off its end.
const char* ModuleNameProblem(const std::string& name);
