/*
 * Works on text alone and asks no file system. AddParts reduces names to a stack of plain parts;
 * RouteForLinuxName writes as many of them as it can into the path and leaves the rest for
 * listing. ModuleNameProblem stands apart and looks only at the last part of a name.
 */
#include "hostapp/linux_name.h"

namespace {

const char kUnixPrefix[] = "\\\\?\\unix";

// The parts of an absolute Linux name, "." and ".." already taken as a
// folder walk takes them.
void AddParts(const std::string& name, std::vector<std::string>* parts) {
  size_t begin = 0;
  // With <= the text after the last slash gets its turn too; an empty part there is dropped below.
  while (begin <= name.size()) {
    size_t end = name.find('/', begin);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(begin, end - begin);
    if (part == "..") {
      if (!parts->empty()) parts->pop_back();
    } else if (!part.empty() && part != ".") {
      parts->push_back(part);
    }
    begin = end + 1;
  }
}

}  // namespace

WineRoute RouteForLinuxName(const std::string& name, const std::string& folder) {
  std::vector<std::string> parts;
  // The folder's parts go in first, so that ".." in a relative name can take them away: "../b" in
  // "/home/a" gives "home", "b".
  if (name.empty() || name[0] != '/') AddParts(folder, &parts);
  AddParts(name, &parts);
  WineRoute route;
  route.folderExpected = !name.empty() && name.back() == '/';
  route.path = kUnixPrefix;
  size_t i = 0;
  for (; i < parts.size() && parts[i].find('\\') == std::string::npos; ++i) route.path += "\\" + parts[i];
  if (i == 0) route.path += "\\";  // the root itself
  route.listed.assign(parts.begin() + static_cast<std::ptrdiff_t>(i), parts.end());
  return route;
}

const char* ModuleNameProblem(const std::string& name) {
  const size_t slash = name.rfind('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last.find('.') == std::string::npos) {
    return "its name has no extension, to which Wine's loader adds .dll, so it would load another file";
  }
  // The test above found a dot, so `last` is not empty here and back() is allowed.
  if (last.back() == ' ') {
    return "its name ends in a space, which Wine's loader cuts off, so it would load another file";
  }
  return nullptr;
}
