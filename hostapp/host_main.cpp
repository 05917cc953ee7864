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
#include "hostapp/selection_centroid.h"
#include "hostapp/terminal_output.h"
#include "hostapp/vertex_selection.h"
#include "standin/standin_api.h"

#include <limits.h>
#include <stdio.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// The only command the plug-in offers; the host runs the first it lists.
const int kCommandIndex = 0;

const char kHelp[] =
    "\n"
    "Reads a mesh from IN.obj (one object: every v line), selects vertices, loads the\n"
    "plug-in as a host does, runs its command once and writes the moved mesh to OUT.obj.\n"
    "Only the numbers of the v lines change; every other byte stays as it was.\n"
    "\n"
    "  --select LIST   1-based vertex indexes and ranges (1,4,7-12), or all\n"
    "  --target X,Y,Z  type these texts into the dialog's X, Y and Z edits and press OK;\n"
    "                  separate them with semicolons when a text holds a comma (1,5;0;0).\n"
    "                  Without --target the dialog waits for you.\n"
    "  --axes xyz      the axes whose boxes are ticked when OK is pressed (default xyz;\n"
    "                  \"\" unticks all three). Only with --target.\n"
    "  --plugin PATH   the plug-in to load (default: the tarvolin.dll of this build)\n"
    "\n"
    "Exit codes: 0 moved and written, 1 nothing moved (Cancel or the plug-in's warning),\n"
    "2 bad command line or input, or OUT cannot be written, 3 the plug-in cannot be\n"
    "loaded, lacks an export or refuses the host, 4 the host itself failed.\n";

// The one line on stderr that every failure ends with.
void Complain(const std::string& message) { WriteText(stderr, "tarvolin-host: " + message + "\n"); }

int Fail(int exitCode, const std::string& message) {
  Complain(message);
  return exitCode;
}

void Say(const char* label, const std::string& text) {
  char column[16];
  snprintf(column, sizeof column, "%-11s", label);
  WriteText(stdout, column + text + "\n");
}

std::string Hex8(uint32_t value) {
  char text[16];
  snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

std::string DefaultPluginPath() {
  std::string path = TARVOLIN_DEFAULT_PLUGIN;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string CentroidReport(const std::vector<VertexPoint>& points, const std::vector<bool>& selected) {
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
  std::vector<VertexPoint> points;
  std::vector<bool> selected;
  size_t selectedCount = 0;
};

// False, with the line on stderr, when the input or the selection is bad.
bool ReadMesh(const HostOptions& options, Mesh* mesh) {
  std::string bytes;
  std::string reason;
  if (!ReadWholeFile(options.input, &bytes, &reason)) {
    Complain("cannot read " + options.input + ": " + reason);
    return false;
  }
  ObjError error;
  if (!ParseObj(bytes, &mesh->obj, &error)) {
    Complain(options.input + ":" + std::to_string(error.lineNumber) + ": " + error.message);
    return false;
  }
  if (mesh->obj.vertices.size() > static_cast<size_t>(INT_MAX)) {
    Complain(options.input + ": more vertices than a host object holds");
    return false;
  }
  if (!ParseVertexSelection(options.selection, mesh->obj.vertices.size(), &mesh->selected, &reason)) {
    Complain("--select: " + reason);
    return false;
  }
  for (const ObjVertexLine& v : mesh->obj.vertices) mesh->points.push_back(v.position);
  for (bool s : mesh->selected) mesh->selectedCount += s ? 1 : 0;
  return true;
}

// Runs the command; with --target the script answers what it shows. False,
// with the line on stderr, when the script could not do so.
bool RunCommand(const HostOptions& options, const LoadedPlugin& plugin, HWND window, DocumentHandle document,
               int* commandResult) {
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

  *commandResult = plugin.modifyObject(kCommandIndex, document);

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

int Run(const HostOptions& options) {
  Mesh mesh;
  if (!ReadMesh(options, &mesh)) return kExitBadInput;

  const std::string pluginPath = options.plugin.empty() ? DefaultPluginPath() : options.plugin;
  LoadedPlugin plugin;
  std::string reason;
  if (!LoadPlugin(pluginPath, &plugin, &reason)) return Fail(kExitPluginProblem, reason);
  Say("plug-in", pluginPath);
  Say("name", Utf8FromCodePage932(plugin.name.c_str()));
  Say("identity", "version " + std::to_string(plugin.version) + ", kind " + std::to_string(plugin.kind) +
                      ", id " + Hex8(plugin.id[0]) + " " + Hex8(plugin.id[1]));
  for (size_t i = 0; i < plugin.commands.size(); ++i) {
    Say(("command " + std::to_string(i)).c_str(), Utf8FromCodePage932(plugin.commands[i].c_str()));
  }

  // A real host names its own executable: this one exports the host
  // functions itself.
  char self[MAX_PATH];
  const DWORD selfLength = GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (selfLength == 0 || selfLength >= MAX_PATH) {
    UnloadPlugin(&plugin);
    return Fail(kExitHostFailure, "cannot tell the host's own file name");
  }
  if (!InitPlugin(plugin, self, &reason)) {
    UnloadPlugin(&plugin);
    return Fail(kExitPluginProblem, reason);
  }

  const std::string meshLine = options.input + ": " + std::to_string(mesh.points.size()) + " vertices, " +
                               std::to_string(mesh.selectedCount) + " selected";
  HWND window = CreateMainWindow(meshLine + "\nplug-in: " + pluginPath);
  DocumentHandle document = window != nullptr ? StandinCreateDocument() : nullptr;
  std::vector<unsigned char> flags;
  for (bool s : mesh.selected) flags.push_back(s ? 1 : 0);
  const int count = static_cast<int>(mesh.points.size());
  if (document == nullptr ||
      StandinAddObject(document, mesh.points.data(), flags.data(), count) != 0) {
    if (document != nullptr) StandinDestroyDocument(document);
    DestroyMainWindow(window);
    UnloadPlugin(&plugin);
    return Fail(kExitHostFailure, window == nullptr ? "cannot create the main window" : "out of memory");
  }
  StandinSetCurrentObject(document, 0);
  StandinSetWindowHandle(reinterpret_cast<WindowHandle>(window));

  Say("mesh", meshLine);
  Say("before", CentroidReport(mesh.points, mesh.selected));
  int result = 0;
  const bool ran = RunCommand(options, plugin, window, document, &result);
  std::vector<VertexPoint> moved(mesh.points.size());
  StandinReadPoints(document, 0, moved.data(), count);
  StandinSetWindowHandle(nullptr);
  StandinDestroyDocument(document);
  DestroyMainWindow(window);
  UnloadPlugin(&plugin);
  if (!ran) return kExitHostFailure;

  if (result != 1) {
    Say("result", "MQModifyObject returned " + std::to_string(result) + ": nothing moved, " + options.output +
                      " not written");
    return kExitNothingMoved;
  }
  Say("result", "MQModifyObject returned 1");
  Say("after", CentroidReport(moved, mesh.selected));
  if (!ReplaceFileContents(options.output, WriteObj(mesh.obj, moved), &reason)) {
    return Fail(kExitBadInput, "cannot write " + options.output + ": " + reason);
  }
  Say("wrote", options.output);
  return kExitMoved;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareTerminalOutput();
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(argc, argv, &options, &error)) return Fail(kExitBadInput, error);
  if (options.help) {
    WriteText(stdout, std::string(kHostUsage) + "\n" + kHelp);
    return kExitMoved;
  }
  return Run(options);
}
