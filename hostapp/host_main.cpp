// tarvolin-host: a small host application for trying and testing the
// plug-in for real. It opens a main window, reads a mesh from an OBJ file
// (one object: every `v` line), selects vertices, loads the plug-in as a host
// does and runs its command once; then it writes the moved mesh back out.
//
// The program is its own host module: it exports every host function name
// and names its own file to MQInit.

#include "hostapp/dialog_script.h"
#include "hostapp/exit_codes.h"
#include "hostapp/file_access.h"
#include "hostapp/host_options.h"
#include "hostapp/main_window.h"
#include "hostapp/obj_mesh.h"
#include "hostapp/plugin_loading.h"
#include "hostapp/progress_line.h"
#include "hostapp/selection_centroid.h"
#include "hostapp/shown_text.h"
#include "hostapp/terminal_output.h"
#include "hostapp/vertex_selection.h"
#include "hostapp/wide_text.h"
#include "standin/standin_api.h"

#include <limits.h>
#include <stdio.h>
#include <windows.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The only command the plug-in offers; the host runs the first it lists.
const int kCommandIndex = 0;

const char kHelp[] =
    "\n"
    "Reads a mesh from IN.obj (one object: every v line), selects vertices, loads the\n"
    "plug-in as a host does, runs its command once and writes the moved mesh to OUT.obj.\n"
    "Only the numbers of the v lines change; every other byte stays as it was.\n"
    "Every name is a Linux name, reached by its bytes. IN.obj may be a pipe, a FIFO or a\n"
    "device, read to its end; - as IN.obj reads standard input, and -o - writes the mesh\n"
    "to standard output (the report then goes to standard error). OUT.obj is replaced\n"
    "whole, by a rename, or not at all. -- ends the options: ./-in.obj or -- -in.obj\n"
    "reads a file whose name begins with -.\n"
    "\n"
    "  --arch 32|64    the 32-bit build (the default) or the 64-bit one, for meshes larger\n"
    "                  than a 32-bit program holds; anywhere on the line\n"
    "  --select LIST   1-based vertex indexes and ranges (1,4,7-12), or all; @FILE reads\n"
    "                  the list from FILE (items separated by commas, blanks or lines)\n"
    "  --target X,Y,Z  type these texts into the dialog's X, Y and Z edits and press OK;\n"
    "                  separate them with semicolons when a text holds a comma (1,5;0;0).\n"
    "                  Without --target the dialog waits for you.\n"
    "  --axes xyz      the axes whose boxes are ticked when OK is pressed (default xyz;\n"
    "                  \"\" unticks all three). Only with --target.\n"
    "  --plugin PATH   the plug-in to load (default: the tarvolin.dll of this build)\n"
    "  --help, --version\n"
    "\n"
    "Exit codes: 0 moved and written, 1 nothing moved (Cancel or the plug-in's warning),\n"
    "2 bad command line or input (one beyond what the program holds included), or OUT\n"
    "cannot be written, 3 the plug-in cannot be loaded, lacks an export or refuses the\n"
    "host, 4 the host itself failed (out of memory included); ended by a signal, 128 and\n"
    "its number: 129 hang-up, 130 interrupted (Ctrl-C), 137 killed, 143 terminated.\n";

// Where the report lines go: standard error once standard output carries
// the mesh.
FILE* g_report = stdout;

int Fail(int exitCode, const std::string& message) {
  Complain(message);
  return exitCode;
}

void Say(const char* label, const std::string& text) {
  EndProgress();
  char column[16];
  snprintf(column, sizeof column, "%-11s", label);
  WriteText(g_report, column + text + "\n");
}

std::string Hex8(uint32_t value) {
  char text[16];
  snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// A file name as the person typed it, every byte of it visible.
std::string Shown(const std::string& name) { return VisibleText(name, 0); }

// Set by tools/tarvolin-host when DISPLAY named no screen: Wine's display
// is then one that no person sees.
bool NoScreenIsSeen() {
  wchar_t value[4];
  const DWORD length = GetEnvironmentVariableW(L"TARVOLIN_HOST_NO_SCREEN", value, 4);
  return length == 1 && value[0] == L'1';
}

// The input and the output by name, or as the standard streams "-" names.
std::string ShownInput(const std::string& name) { return IsStandardStream(name) ? "standard input" : Shown(name); }
std::string ShownOutput(const std::string& name) { return IsStandardStream(name) ? "standard output" : Shown(name); }

std::string DefaultPluginPath() { return TARVOLIN_DEFAULT_PLUGIN; }

std::string CentroidReport(const std::vector<VertexPoint>& points, const std::vector<unsigned char>& selected) {
  double mean[3];
  if (!MeanOfSelected(points, selected, mean)) return "no vertex is selected";
  return "centroid of the selection " + CoordinateTripleText(mean);
}

std::string RequestReport(const HostOptions& options) {
  static const char kAxisNames[3] = {'X', 'Y', 'Z'};
  std::string typed = "typed";
  std::string boxes;
  for (int axis = 0; axis < 3; ++axis) {
    typed += std::string(axis == 0 ? " " : ", ") + kAxisNames[axis] + " \"" + options.targetTexts[axis] + "\"";
    boxes += std::string(axis == 0 ? "" : ", ") + kAxisNames[axis] + (options.axes[axis] ? " on" : " off");
  }
  return typed + "; " + boxes;
}

struct Mesh {
  ObjMesh obj;
  std::vector<unsigned char> selected;  // per vertex, as the document holds it
  size_t selectedCount = 0;
};

// --select LIST, or the list that the file of --select @FILE holds.
bool SelectionList(const std::string& selection, std::string* list) {
  if (selection.size() < 2 || selection[0] != '@') {
    *list = selection;
    return true;
  }
  const std::string path = selection.substr(1);
  std::string text;
  std::string reason;
  if (!ReadWholeFile(path, &text, &reason)) {
    Complain("--select: cannot read " + Shown(path) + ": " + reason);
    return false;
  }
  *list = SelectionListFromFile(text);
  return true;
}

// False, with the line on stderr, when the input or the selection is bad.
bool ReadMesh(const HostOptions& options, Mesh* mesh) {
  BeginProgress("reading " + Shown(options.input), 0);
  std::string bytes;
  std::string reason;
  if (!ReadWholeFile(options.input, &bytes, &reason)) {
    Complain("cannot read " + ShownInput(options.input) + ": " + reason);
    return false;
  }
  ObjError error;
  if (!ParseObj(std::move(bytes), &mesh->obj, &error)) {
    const std::string line = error.lineNumber != 0 ? ":" + std::to_string(error.lineNumber) : std::string();
    Complain(ShownInput(options.input) + line + ": " + error.message);
    return false;
  }
  const size_t count = mesh->obj.positions.size();
  if (count > static_cast<size_t>(INT_MAX)) {
    Complain(ShownInput(options.input) + ": more vertices than a host object holds");
    return false;
  }
  std::string list;
  if (!SelectionList(options.selection, &list)) return false;
  if (!ParseVertexSelection(list, count, &mesh->selected, &reason)) {
    Complain("--select: " + reason);
    return false;
  }
  for (unsigned char s : mesh->selected) mesh->selectedCount += s;
  EndProgress();
  return true;
}

// The name MQInit is given: the program's own file, in the code page in
// which the plug-in reads it. Its short form when the long one has a
// character that code page lacks.
bool HostModuleName(std::string* ansi, std::string* shown, std::string* reason) {
  std::vector<wchar_t> self(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) {
      *reason = "cannot tell the host's own file name";
      return false;
    }
    if (length < self.size()) break;
    self.resize(self.size() * 2);
  }
  const std::wstring name = self.data();
  *shown = Utf8FromWide(name);
  if (AnsiFromWide(name, ansi)) return true;
  std::vector<wchar_t> shortName(name.size() + 1);
  const DWORD length = GetShortPathNameW(name.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  if (length != 0 && length < shortName.size() && AnsiFromWide(shortName.data(), ansi)) {
    *shown = Utf8FromWide(shortName.data());
    return true;
  }
  *reason = "the host's own file name " + *shown +
            " has characters that the system's code page lacks, and the plug-in reads the name in it";
  return false;
}

// Runs the command; with --target the script answers what it shows, and
// `*pressedOk` says whether it pressed the dialog's OK. False, with the line
// on stderr, when the script could not do so.
bool RunCommand(const HostOptions& options, const LoadedPlugin& plugin, HWND window, DocumentHandle document,
               int* commandResult, bool* pressedOk) {
  *pressedOk = false;
  DialogScript script;
  HANDLE scriptThread = nullptr;
  if (options.scripted) {
    script.owner = window;
    script.ownerThread = GetCurrentThreadId();
    for (int axis = 0; axis < 3; ++axis) {
      script.texts[axis] = options.targetTexts[axis];
      script.axes[axis] = options.axes[axis];
    }
    script.commandReturned = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    scriptThread = script.commandReturned != nullptr ? StartDialogScript(&script) : nullptr;
    if (scriptThread == nullptr) {
      if (script.commandReturned != nullptr) CloseHandle(script.commandReturned);
      Complain("cannot start the dialog script");
      return false;
    }
  } else {
    Say("dialog", "waiting for you: set the position in the plug-in's dialog and press OK or Cancel");
  }

  // A person at the dialog needs no clock; a scripted move of a large mesh
  // takes a while.
  if (options.scripted) BeginProgress("running the plug-in's command", 0);
  *commandResult = plugin.modifyObject(kCommandIndex, document);
  EndProgress();

  if (scriptThread == nullptr) {
    Say("dialog", *commandResult == 1 ? "answered with OK" : "no move: Cancel, or the plug-in's warning");
    return true;
  }
  SetEvent(script.commandReturned);
  WaitForSingleObject(scriptThread, INFINITE);
  CloseHandle(scriptThread);
  CloseHandle(script.commandReturned);
  switch (script.outcome) {
    case DialogScript::kPressedOk:
      Say("dialog", RequestReport(options) + "; pressed OK");
      *pressedOk = true;
      break;
    case DialogScript::kAnsweredWarning:
      Say("warning", script.warningText + " (pressed its OK)");
      break;
    case DialogScript::kNothingShown:
      Say("dialog", "the plug-in showed nothing");
      break;
    case DialogScript::kFailed:
      Complain("the dialog did not take the input: " + script.failure + " (pressed Cancel)");
      return false;
  }
  return true;
}

// Not an exit code: the command moved the object, on to writing it out.
const int kGoOn = -1;

// MQInit, the main window with the document, and the command; `moved` then
// holds every vertex as the command left it. kGoOn, or the exit code with
// its line on stderr or stdout.
int RunOnDocument(const HostOptions& options, const LoadedPlugin& plugin, const Mesh& mesh,
                  std::vector<VertexPoint>* moved) {
  std::string ansiSelf;
  std::string shownSelf;
  std::string reason;
  if (!HostModuleName(&ansiSelf, &shownSelf, &reason)) return Fail(kExitHostFailure, reason);
  // A real host names its own executable: this one exports the host
  // functions itself.
  if (!InitPlugin(plugin, ansiSelf, shownSelf, &reason)) return Fail(kExitPluginProblem, reason);

  const size_t count = mesh.obj.positions.size();
  const std::string meshLine = ShownInput(options.input) + ": " + CountOf(count, "vertex", "vertices") + ", " +
                               std::to_string(mesh.selectedCount) + " selected";
  const std::string pluginPath = options.plugin.empty() ? DefaultPluginPath() : options.plugin;
  HWND window = CreateMainWindow(meshLine + "\nplug-in: " + Shown(pluginPath));
  DocumentHandle document = window != nullptr ? StandinCreateDocument() : nullptr;
  int code = kGoOn;
  if (window == nullptr) {
    code = Fail(kExitHostFailure, "cannot create the main window");
  } else if (document == nullptr || StandinAddObject(document, mesh.obj.positions.data(), mesh.selected.data(),
                                                     static_cast<int>(count)) != 0) {
    code = Fail(kExitHostFailure, "out of memory for the document");
  } else {
    StandinSetCurrentObject(document, 0);
    StandinSetWindowHandle(reinterpret_cast<WindowHandle>(window));
    Say("mesh", meshLine);
    Say("before", CentroidReport(mesh.obj.positions, mesh.selected));
    int result = 0;
    bool pressedOk = false;
    if (!RunCommand(options, plugin, window, document, &result, &pressedOk)) {
      code = kExitHostFailure;
    } else if (result != 1) {
      // After OK the plug-in moves nothing only when it cannot do the move.
      const std::string why = pressedOk ? " after OK: the plug-in declines a move that would take a coordinate "
                                          "beyond the range of a float (3.4e38), or that it has no memory for; "
                                        : ": ";
      Say("result", "MQModifyObject returned " + std::to_string(result) + why + "nothing moved, " +
                        ShownOutput(options.output) + " not written");
      code = kExitNothingMoved;
    } else {
      Say("result", "MQModifyObject returned 1");
      moved->resize(count);
      StandinReadPoints(document, 0, moved->data(), static_cast<int>(count));
    }
    StandinSetWindowHandle(nullptr);
  }
  if (document != nullptr) StandinDestroyDocument(document);
  DestroyMainWindow(window);
  return code;
}

struct CountingSink {
  const ByteSink* sink;
  size_t written;
};

bool WriteToSink(void* context, const char* bytes, size_t count) {
  CountingSink* counting = static_cast<CountingSink*>(context);
  counting->written += count;
  AdvanceProgress(counting->written);
  return counting->sink->write(counting->sink->context, bytes, count);
}

int Run(const HostOptions& options) {
  // Only what the wrapper hands over is written, and it is opened first.
  const std::string into = !options.into.empty() ? options.into : IsStandardStream(options.output) ? "-" : "";
  if (into.empty()) {
    return Fail(kExitBadInput, "cannot write " + Shown(options.output) +
                                   ": a file is written through tools/tarvolin-host, which puts it in place whole; "
                                   "run the program through it, or give -o - for standard output");
  }
  OutputFile output;
  std::string reason;
  if (!OpenOutput(into, &output, &reason)) {
    return Fail(kExitBadInput, "cannot write " + ShownOutput(options.output) + ": " + reason);
  }
  Mesh mesh;
  if (!ReadMesh(options, &mesh)) return kExitBadInput;

  const std::string pluginPath = options.plugin.empty() ? DefaultPluginPath() : options.plugin;
  LoadedPlugin plugin;
  if (!LoadPlugin(pluginPath, Shown(pluginPath), &plugin, &reason)) return Fail(kExitPluginProblem, reason);
  Say("plug-in", Shown(pluginPath));
  Say("name", Utf8FromCodePage932(plugin.name.c_str()));
  Say("identity", "version " + std::to_string(plugin.version) + ", kind " + std::to_string(plugin.kind) +
                      ", id " + Hex8(plugin.id[0]) + " " + Hex8(plugin.id[1]));
  for (size_t i = 0; i < plugin.commands.size(); ++i) {
    Say(("command " + std::to_string(i)).c_str(), Utf8FromCodePage932(plugin.commands[i].c_str()));
  }
  std::vector<VertexPoint> moved;
  const int code = RunOnDocument(options, plugin, mesh, &moved);
  UnloadPlugin(&plugin);
  if (code != kGoOn) return code;

  Say("after", CentroidReport(moved, mesh.selected));
  // Whatever the plug-in did, a number that no OBJ reader takes back is not
  // written.
  const size_t bad = FirstNonFinitePosition(moved.data(), moved.size());
  if (bad < moved.size()) {
    return Fail(kExitBadInput, "the move puts vertex " + std::to_string(bad + 1) +
                                   " beyond the range of a float coordinate, which an OBJ file cannot hold; " +
                                   ShownOutput(options.output) + " not written");
  }
  const auto produce = [&](const ByteSink& sink) {
    CountingSink counting = {&sink, 0};
    return WriteObj(mesh.obj, moved.data(), WriteToSink, &counting);
  };
  // About as long as the input: only numbers change.
  BeginProgress("writing " + ShownOutput(options.output), mesh.obj.text.size());
  // Through the wrapper the text goes into the temporary file it made,
  // which it renames into place and reports once this program has ended.
  if (!WriteOutput(&output, produce, &reason)) {
    return Fail(kExitBadInput, "cannot write " + ShownOutput(options.output) + ": " + reason);
  }
  EndProgress();  // the wrapper's line comes next
  if (!output.toBePlaced) Say("wrote", ShownOutput(options.output));
  return kExitMoved;
}

// The message is fixed and written without the heap, which has just run out.
[[noreturn]] void OutOfMemory() {
  static const char kMessage[] =
      "tarvolin-host: out of memory: the mesh and its copies do not fit in this 32-bit program\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kMessage, sizeof kMessage - 1, &written, nullptr);
  ExitProcess(kExitHostFailure);
}

}  // namespace

// Wide, so that every name a user can type arrives as typed, whatever the
// system's code page; the program's own strings are UTF-8.
int wmain(int argc, wchar_t** argv) {
  std::set_new_handler(OutOfMemory);
  PrepareTerminalOutput();
  EndOnInterruption();
  PrepareProgress();
  if (argc < 2) {
    WriteText(stderr, std::string(kHostUsage) + " (--help tells more)\n");
    return kExitBadInput;
  }
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i) words.push_back(Utf8FromWide(argv[i]));
  std::vector<const char*> pointers;
  for (const std::string& word : words) pointers.push_back(word.c_str());
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(argc, pointers.data(), &options, &error)) return Fail(kExitBadInput, error);
  if (IsStandardStream(options.output)) g_report = stderr;
  if (options.help || options.version) {
    DiscardOutput(options.into);
    WriteText(stdout, options.help ? std::string(kHostUsage) + "\n" + kHelp : "tarvolin-host " TARVOLIN_VERSION "\n");
    return kExitMoved;
  }
  // Without --target the plug-in's dialog waits for a person, who must see it.
  if (!options.scripted && NoScreenIsSeen()) {
    return Fail(kExitBadInput,
                "without --target the plug-in's dialog waits for you, and DISPLAY names no screen to show it on: "
                "give --target X,Y,Z, or set DISPLAY to the display you are looking at");
  }
  // The standard library reports a size it cannot hold this way too.
  try {
    return Run(options);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  } catch (const std::length_error&) {
    OutOfMemory();
  }
}
