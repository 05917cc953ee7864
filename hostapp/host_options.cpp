/*
 * Turns the command line into a HostOptions, or into a one-line reason for refusing it. A loose
 * first pass looks for a request for help or the version, which is granted even when the rest of
 * the line is wrong. Otherwise a strict second pass takes each word as the input, an option or an
 * option's value, handing the target and axes values to their own parsers. Rules that span several
 * options are checked last, once every word has been seen.
 */
#include "hostapp/host_options.h"

#include "hostapp/shown_text.h"

#include <string.h>

const char kHostUsage[] =
    "usage: tarvolin-host [--arch 32|64] IN.obj -o OUT.obj --select LIST [--target X,Y,Z] [--axes xyz] "
    "[--plugin PATH]";

namespace {

const char kAxisNames[3] = {'X', 'Y', 'Z'};

// Bytes of a multi-byte UTF-8 character fail this test whether char is signed (negative) or
// unsigned (above 0x7E).
bool IsTypeable(char c) { return c >= 0x20 && c <= 0x7E; }

bool HasDigit(const std::string& text) {
  for (char c : text) {
    if (c >= '0' && c <= '9') return true;
  }
  return false;
}

std::string Quoted(const std::string& text) { return QuotedText(text); }

}  // namespace

bool SplitTargetTexts(const std::string& value, std::string (&texts)[3], std::string* error) {
  // One semicolon anywhere makes commas part of the texts: "1,5;0;0" splits into "1,5", "0" and
  // "0", while "1,5,0,0" splits into four parts and is refused.
  const char separator = value.find(';') != std::string::npos ? ';' : ',';
  // The fourth slot exists only to notice a text too many: the loop stops there, so a longer value
  // cannot run past the array. An empty value still counts as one part.
  std::string parts[4];
  size_t count = 0;
  size_t begin = 0;
  while (count < 4) {
    const size_t end = value.find(separator, begin);
    parts[count++] = value.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  if (count != 3) {
    *error = "--target needs three texts separated by commas (or by semicolons when a text holds a comma), "
             "got " + Quoted(value);
    return false;
  }
  for (int axis = 0; axis < 3; ++axis) {
    const std::string& text = parts[axis];
    const std::string name = std::string("--target: the ") + kAxisNames[axis] + " text " + Quoted(text);
    for (char c : text) {
      if (!IsTypeable(c)) {
        *error = name + " holds a character that cannot be typed";
        return false;
      }
    }
    // This also refuses an empty part, such as the third one of "1,2,".
    if (!HasDigit(text)) {
      *error = name + " has no digit";
      return false;
    }
  }
  // Copied only after all three have passed, so a refused value leaves the caller's texts as they
  // were.
  for (int axis = 0; axis < 3; ++axis) texts[axis] = parts[axis];
  return true;
}

bool ParseAxisLetters(const std::string& value, bool (&axes)[3], std::string* error) {
  bool seen[3] = {false, false, false};
  for (char c : value) {
    const char letter = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    const int axis = letter == 'x' ? 0 : letter == 'y' ? 1 : letter == 'z' ? 2 : -1;
    // "zX" gives X on, Y off, Z on; "xX" is refused, since both letters fold to the same axis.
    if (axis < 0 || seen[axis]) {
      *error = "--axes takes the letters x, y and z, each at most once, got " + Quoted(value);
      return false;
    }
    seen[axis] = true;
  }
  for (int axis = 0; axis < 3; ++axis) axes[axis] = seen[axis];
  return true;
}

bool ParseHostOptions(int argc, const char* const* argv, HostOptions* options, std::string* error) {
  *options = HostOptions();
  // Asked for help or the version, the program writes nothing, and the file
  // that --into names goes.
  for (int i = 1; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    // Stepping over the value keeps a file named --help from counting as a request. The name is
    // kept for the caller, which discards that file when it only prints help or the version.
    if (strcmp(argv[i], "--into") == 0 && i + 1 < argc) options->into = argv[++i];
    if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) options->help = true;
    if (strcmp(argv[i], "--version") == 0 && !options->help) options->version = true;
  }
  if (options->help || options->version) {
    // Help wins over the version in either order: the loop covers --help first, this line
    // --version first.
    options->version = !options->help && options->version;
    return true;
  }
  // The first pass does not know the values of other options: in "-o --into x" it takes x for the
  // --into file, while the strict pass reads --into as the output and x as the input. Clearing
  // drops such a misreading.
  options->into.clear();

  bool haveOutput = false;
  bool haveSelection = false;
  bool haveAxes = false;
  bool havePlugin = false;
  bool haveInto = false;
  bool haveInput = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is too short to be an option and so becomes the input, as does an empty word,
    // which is refused further down. After the first "--" every word lands here, even a second
    // "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      if (haveInput) {
        *error = "one input file only, got " + Quoted(options->input) + " and " + Quoted(arg);
        return false;
      }
      options->input = arg;
      haveInput = true;
      continue;
    }
    // Points at the flag that records this option as seen, so one check below catches repeats of
    // all of them. For --target the flag is `scripted` itself, which thereby also switches the
    // scripted dialog on.
    bool* given = nullptr;
    if (arg == "-o") {
      given = &haveOutput;
    } else if (arg == "--select") {
      given = &haveSelection;
    } else if (arg == "--target") {
      given = &options->scripted;
    } else if (arg == "--axes") {
      given = &haveAxes;
    } else if (arg == "--plugin") {
      given = &havePlugin;
    } else if (arg == "--into") {
      given = &haveInto;
    } else {
      *error = "unknown option " + Quoted(arg) + "; a file whose name begins with - is given as " +
               Quoted("./" + arg) + " or after -- (" + kHostUsage + ")";
      return false;
    }
    if (*given) {
      *error = arg + " is given twice";
      return false;
    }
    if (i + 1 >= argc) {
      *error = arg + " needs a value (" + kHostUsage + ")";
      return false;
    }
    *given = true;
    // The next word is the value whatever it begins with, which lets "-o -" and "--target -1,0,0"
    // work.
    const std::string value = argv[++i];
    if (arg == "-o") {
      options->output = value;
    } else if (arg == "--select") {
      options->selection = value;
    } else if (arg == "--target") {
      if (!SplitTargetTexts(value, options->targetTexts, error)) return false;
    } else if (arg == "--axes") {
      if (!ParseAxisLetters(value, options->axes, error)) return false;
    } else if (arg == "--plugin") {
      options->plugin = value;
    } else {
      // Only --into is left here, because unknown options have already returned.
      options->into = value;
    }
  }

  const char* missing = !haveInput       ? "the input file"
                        : !haveOutput    ? "-o OUT.obj"
                        : !haveSelection ? "--select LIST"
                                         : nullptr;
  if (missing != nullptr) {
    *error = std::string("missing ") + missing + " (" + kHostUsage + ")";
    return false;
  }
  if (haveAxes && !options->scripted) {
    *error = "--axes goes with --target: without it the axes are set in the dialog";
    return false;
  }
  // An empty plug-in or --into name would otherwise pass for an option not given, since the empty
  // string stands for that in HostOptions.
  if (options->input.empty() || options->output.empty() || (havePlugin && options->plugin.empty()) ||
      (haveInto && options->into.empty())) {
    *error = "a file name is empty";
    return false;
  }
  return true;
}
