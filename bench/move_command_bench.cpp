// The command's cost under Wine against its floor: the built tarvolin.dll,
// bound by its own MQInit to the stand-in host module, runs MQModifyObject
// on a host thread with a main window, its dialog answered with OK from this
// thread; the floor makes the same host calls, to the same stand-in
// functions (looked up with GetProcAddress), in the same order and number,
// and does nothing else.
//
// Two of the plug-in's host functions are bound to thin forwarders that
// take a timestamp first (MQInit looks them up through the module's import
// of GetProcAddress, which is pointed here while it runs): the first
// MQ_GetWindowHandle of a command ends its count pass, and its second
// MQDoc_GetCurrentObjectIndex, the first host call after the dialog, starts
// the move. Each forwarder is called once or a few times per command.
//
// With --against, a second build of the plug-in (another file name: one
// module per name) runs the same command in every round as well, so that two
// builds are compared under the same load.
//
//   move_command_bench.exe [--runs N] [--plugin PATH] [--standin PATH] [--against PATH]

#include "bench/bench_mesh.h"
#include "host/host_functions.h"
#include "host/plugin_interface.h"
#include "standin/dialog_input.h"
#include "standin/standin_client.h"
#include "standin/command_host.h"
#include "standin/pe_image.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const int kDefaultRuns = 15;
const int kSizes[] = {100000, 1000000};
const DWORD kShowTimeoutMs = 20000;
const DWORD kEndTimeoutMs = 20000;
const RECT kMainWindowRect = {100, 80, 900, 680};
const int kOkButton = IDOK;
// The move's goal against its floor, and the bounds of linear growth over a
// tenfold size.
const double kGoalRatio = 1.15;
const double kLinearLow = 8.0;
const double kLinearHigh = 13.0;

typedef FARPROC(WINAPI* LookupFunction)(HMODULE, LPCSTR);

LONGLONG Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double Milliseconds(LONGLONG ticks) {
  static LONGLONG frequency = 0;
  if (frequency == 0) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    frequency = f.QuadPart;
  }
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency);
}

// ---------------------------------------------------------------------------
// The stand-in host module, as this program holds it.

struct Standin {
  StandinClient client;        // its own API
  StandinHostFunctions host;  // the host functions, as the plug-in gets them
};

bool LoadStandin(const std::string& path, Standin* s) {
  *s = Standin();
  if (!LoadStandin(path, &s->client)) {
    fprintf(stderr, "move_command_bench: %s\n", s->client.failure.c_str());
    return false;
  }
  std::string missing;
  if (!FindHostFunctions(s->client.module, &s->host, &missing)) {
    fprintf(stderr, "move_command_bench: the stand-in does not export %s\n", missing.c_str());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The timestamping forwarders and the binding that hands them out.

struct CommandMarks {
  LONGLONG currentIndexAt[2];  // the command's first two MQDoc_GetCurrentObjectIndex calls
  int currentIndexCalls;
  LONGLONG firstWindowHandleAt;
};

CommandMarks g_marks;
LookupFunction g_realLookup = nullptr;
GetCurrentObjectIndexFunction g_realGetCurrentObjectIndex = nullptr;
GetWindowHandleFunction g_realGetWindowHandle = nullptr;

int TARVOLIN_HOST_CALL TimedGetCurrentObjectIndex(DocumentHandle document) {
  if (g_marks.currentIndexCalls < 2) g_marks.currentIndexAt[g_marks.currentIndexCalls] = Now();
  ++g_marks.currentIndexCalls;
  return g_realGetCurrentObjectIndex(document);
}

WindowHandle TARVOLIN_HOST_CALL TimedGetWindowHandle() {
  if (g_marks.firstWindowHandleAt == 0) g_marks.firstWindowHandleAt = Now();
  return g_realGetWindowHandle();
}

// As GetProcAddress answers: any function's address in one type.
template <typename F>
FARPROC AsLookupResult(F function) {
  FARPROC address;
  static_assert(sizeof address == sizeof function, "function pointers of one size");
  memcpy(&address, &function, sizeof address);
  return address;
}

FARPROC WINAPI BindingLookup(HMODULE module, LPCSTR name) {
  FARPROC address = g_realLookup(module, name);
  if (address == nullptr || reinterpret_cast<uintptr_t>(name) >> 16 == 0) return address;
  if (strcmp(name, "MQDoc_GetCurrentObjectIndex") == 0) {
    memcpy(&g_realGetCurrentObjectIndex, &address, sizeof address);
    return AsLookupResult(&TimedGetCurrentObjectIndex);
  }
  if (strcmp(name, "MQ_GetWindowHandle") == 0) {
    memcpy(&g_realGetWindowHandle, &address, sizeof address);
    return AsLookupResult(&TimedGetWindowHandle);
  }
  return address;
}

struct Plugin {
  HMODULE module;
  ModifyObjectExport modifyObject;
};

bool LoadAndBindPlugin(const std::string& path, const std::string& standinPath, Plugin* plugin) {
  *plugin = Plugin();
  plugin->module = LoadLibraryA(path.c_str());
  if (plugin->module == nullptr) {
    fprintf(stderr, "move_command_bench: cannot load %s\n", path.c_str());
    return false;
  }
  InitExport init = nullptr;
  FARPROC f = GetProcAddress(plugin->module, "MQInit");
  memcpy(&init, &f, sizeof f);
  f = GetProcAddress(plugin->module, "MQModifyObject");
  memcpy(&plugin->modifyObject, &f, sizeof f);
  if (init == nullptr || plugin->modifyObject == nullptr) {
    fprintf(stderr, "move_command_bench: %s lacks MQInit or MQModifyObject\n", path.c_str());
    return false;
  }
  void* real = ReplaceImportedFunction(plugin->module, "KERNEL32.dll", "GetProcAddress",
                                       reinterpret_cast<void*>(&BindingLookup));
  memcpy(&g_realLookup, &real, sizeof real);
  if (g_realLookup == nullptr) {
    fprintf(stderr, "move_command_bench: the plug-in does not import GetProcAddress by name\n");
    return false;
  }
  const int bound = init(standinPath.c_str());
  ReplaceImportedFunction(plugin->module, "KERNEL32.dll", "GetProcAddress", real);
  if (bound != 1 || g_realGetCurrentObjectIndex == nullptr || g_realGetWindowHandle == nullptr) {
    fprintf(stderr, "move_command_bench: MQInit did not bind the stand-in host\n");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The floors: the host calls the command makes, to the same functions, and
// nothing else.

volatile int g_sink;

// CountSelectedVertices on the current object, as the command's first step.
void CountFloor(const Standin& s, DocumentHandle document) {
  const int index = s.host.getCurrentObjectIndex(document);
  ObjectHandle object = s.host.getObject(document, index);
  const int count = s.host.getVertexCount(object);
  int selected = 0;
  for (int i = 0; i < count; ++i) selected += s.host.isSelectVertex(document, index, i) != 0;
  g_sink = selected;
}

// MoveObjectToTarget's calls: the current object, the object again and its
// selection counted, the count, the array fetched, the selection asked
// again, every vertex written back. `buffer` holds the array; null: a
// fresh one is allocated and freed, as the move allocates its own.
void MoveFloor(const Standin& s, DocumentHandle document, VertexPoint* buffer) {
  const int index = s.host.getCurrentObjectIndex(document);
  ObjectHandle object = s.host.getObject(document, index);
  ObjectHandle again = s.host.getObject(document, index);
  int count = s.host.getVertexCount(again);
  int selected = 0;
  for (int i = 0; i < count; ++i) selected += s.host.isSelectVertex(document, index, i) != 0;
  g_sink = selected;
  count = s.host.getVertexCount(object);
  VertexPoint* points = buffer;
  if (points == nullptr) points = static_cast<VertexPoint*>(malloc(static_cast<size_t>(count) * sizeof(VertexPoint)));
  if (points == nullptr) return;
  s.host.getVertexArray(object, points);
  int taken = 0;
  for (int i = 0; i < count; ++i) taken += s.host.isSelectVertex(document, index, i) != 0;
  g_sink = taken;
  for (int j = 0; j < count; ++j) s.host.setVertex(object, j, &points[j]);
  if (buffer == nullptr) free(points);
}

// ---------------------------------------------------------------------------
// One command, answered with OK as soon as its dialog is on the screen.

struct CommandRun {
  bool ok;
  double whole;    // the call to its return
  double count;    // the call to the first MQ_GetWindowHandle: the count pass
  double dialog;   // from there to the move's first host call
  double afterOk;  // the OK press to the return: the dialog's end and the move
  double move;     // the move's first host call to the return
};

CommandRun RunCommand(CommandHost* host, DocumentHandle document) {
  CommandRun run = {};
  g_marks = CommandMarks();
  if (!BeginCommand(host, document)) return run;
  HWND dialog = WaitForShownWindow(host, kShowTimeoutMs);
  if (dialog == nullptr || GetDlgItem(dialog, kOkButton) == nullptr) {
    fprintf(stderr, "move_command_bench: the command showed no dialog\n");
    CancelShownWindows(host);
    WaitForCommandEnd(host, kEndTimeoutMs);
    return run;
  }
  const LONGLONG pressed = Now();
  ClickButton(dialog, kOkButton);
  if (!WaitForCommandEnd(host, kEndTimeoutMs)) {
    fprintf(stderr, "move_command_bench: the command did not end after OK\n");
    return run;
  }
  const CommandTimes& t = host->times;
  run.ok = host->result == 1 && g_marks.currentIndexCalls == 2 && g_marks.firstWindowHandleAt != 0;
  if (!run.ok) {
    fprintf(stderr, "move_command_bench: the command returned %d after %d current-object calls\n", host->result,
            g_marks.currentIndexCalls);
    return run;
  }
  run.whole = Milliseconds(t.returned - t.called);
  run.count = Milliseconds(g_marks.firstWindowHandleAt - t.called);
  run.dialog = Milliseconds(g_marks.currentIndexAt[1] - g_marks.firstWindowHandleAt);
  run.afterOk = Milliseconds(t.returned - pressed);
  run.move = Milliseconds(t.returned - g_marks.currentIndexAt[1]);
  return run;
}

double TimeIt(void (*body)(const Standin&, DocumentHandle, VertexPoint*), const Standin& s, DocumentHandle d,
              VertexPoint* buffer) {
  const LONGLONG start = Now();
  body(s, d, buffer);
  return Milliseconds(Now() - start);
}

void CountFloorBody(const Standin& s, DocumentHandle d, VertexPoint*) { CountFloor(s, d); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Medians over the runs; each ratio is the median of the runs' own ratios,
// which the machine's slow drift cannot move, as both sides of a ratio come
// from the same round.
struct Figures {
  double move, floor, freshFloor, afterOk, count, countFloor, dialog, whole;
  double moveRatio, freshRatio, countRatio;
  // With a second build: its move, its move / fresh, and move / its move.
  double againstMove, againstFreshRatio, moveAgainstRatio;
};

using Selection = BenchSelection;
const char* const kSelectionNames[] = {"every third", "random half"};

DocumentHandle MakeObject(const Standin& s, int count, Selection selection) {
  std::vector<VertexPoint> points;
  std::vector<unsigned char> selected;
  MakeBenchMesh(count, selection, &points, &selected);
  DocumentHandle document = s.client.createDocument();
  if (document == nullptr || s.client.addObject(document, points.data(), selected.data(), count) != 0) return nullptr;
  s.client.setCurrentObject(document, 0);
  return document;
}

HostCallCounts TakeCounts(const Standin& s) {
  const HostCallCounts c = CountsOf(s.client);
  s.client.resetHostCalls();
  return c;
}

// The command's host calls but MQ_GetWindowHandle, which only the dialog
// makes, must be the two floors' calls exactly.
bool SameCallsAsTheFloors(const Standin& s, CommandHost* host, DocumentHandle document,
                          std::vector<VertexPoint>& buffer) {
  s.client.resetHostCalls();
  if (!RunCommand(host, document).ok) return false;
  HostCallCounts command = TakeCounts(s);
  command.count[kCallGetWindowHandle] = 0;
  CountFloor(s, document);
  MoveFloor(s, document, buffer.data());
  const HostCallCounts floors = TakeCounts(s);
  if (memcmp(command.count, floors.count, sizeof command.count) == 0) return true;
  fprintf(stderr, "move_command_bench: the floors do not make the command's host calls:\n");
  const char* names[] = {"GetWindowHandle", "GetCurrentObjectIndex", "GetObject", "GetVertexCount",
                         "IsSelectVertex",  "GetVertexArray",        "SetVertex", "other"};
  for (int k = 0; k < kHostCallKindCount; ++k) {
    fprintf(stderr, "  %-22s command %u, floors %u\n", names[k], command.count[k], floors.count[k]);
  }
  return false;
}

bool Measure(const Standin& s, CommandHost* host, ModifyObjectExport against, int count, Selection selection,
             int runs, Figures* f) {
  DocumentHandle document = MakeObject(s, count, selection);
  if (document == nullptr) {
    fprintf(stderr, "move_command_bench: the stand-in cannot hold %d vertices\n", count);
    return false;
  }
  std::vector<VertexPoint> buffer(static_cast<size_t>(count));
  bool ok = SameCallsAsTheFloors(s, host, document, buffer);
  std::vector<double> move, floor, freshFloor, afterOk, countPass, countFloor, dialog, whole;
  std::vector<double> moveRatio, freshRatio, countRatio;
  std::vector<double> againstMove, againstFreshRatio, moveAgainstRatio;
  const ModifyObjectExport own = host->modifyObject;
  for (int r = 0; r < runs && ok; ++r) {
    // Interleaved, so that the machine's drift reaches all of them alike.
    floor.push_back(TimeIt(MoveFloor, s, document, buffer.data()));
    const CommandRun run = RunCommand(host, document);
    ok = run.ok;
    move.push_back(run.move);
    afterOk.push_back(run.afterOk);
    countPass.push_back(run.count);
    dialog.push_back(run.dialog);
    whole.push_back(run.whole);
    freshFloor.push_back(TimeIt(MoveFloor, s, document, nullptr));
    countFloor.push_back(TimeIt(CountFloorBody, s, document, nullptr));
    moveRatio.push_back(move.back() / floor.back());
    freshRatio.push_back(move.back() / freshFloor.back());
    countRatio.push_back(countPass.back() / countFloor.back());
    if (against != nullptr && ok) {
      host->modifyObject = against;
      const CommandRun other = RunCommand(host, document);
      host->modifyObject = own;
      ok = other.ok;
      againstMove.push_back(other.move);
      againstFreshRatio.push_back(other.move / freshFloor.back());
      moveAgainstRatio.push_back(move.back() / other.move);
    }
  }
  s.client.destroyDocument(document);
  if (!ok) return false;
  *f = Figures{Median(move),      Median(floor),      Median(freshFloor), Median(afterOk),
               Median(countPass), Median(countFloor), Median(dialog),     Median(whole),
               Median(moveRatio), Median(freshRatio), Median(countRatio),
               against ? Median(againstMove) : 0.0, against ? Median(againstFreshRatio) : 0.0,
               against ? Median(moveAgainstRatio) : 0.0};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = kDefaultRuns;
  std::string pluginPath = TARVOLIN_BENCH_PLUGIN;
  std::string standinPath = TARVOLIN_BENCH_STANDIN;
  std::string againstPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = atoi(argv[++i]);
    } else if (arg == "--plugin" && i + 1 < argc) {
      pluginPath = argv[++i];
    } else if (arg == "--standin" && i + 1 < argc) {
      standinPath = argv[++i];
    } else if (arg == "--against" && i + 1 < argc) {
      againstPath = argv[++i];
    } else {
      fprintf(stderr, "usage: move_command_bench.exe [--runs N] [--plugin PATH] [--standin PATH] [--against PATH]\n");
      return 2;
    }
  }
  if (runs < 1) runs = 1;

  Standin standin;
  Plugin plugin;
  if (!LoadStandin(standinPath, &standin) || !LoadAndBindPlugin(pluginPath, standinPath, &plugin)) return 1;
  Plugin against = {};
  if (!againstPath.empty()) {
    if (!LoadAndBindPlugin(againstPath, standinPath, &against)) return 1;
    if (against.module == plugin.module) {
      fprintf(stderr, "move_command_bench: --against names the same module; give it another file name\n");
      return 1;
    }
  }
  CommandHost host;
  if (!StartCommandHost(&host, plugin.modifyObject, kMainWindowRect)) {
    fprintf(stderr, "move_command_bench: no host thread\n");
    return 1;
  }
  standin.client.setWindowHandle(reinterpret_cast<WindowHandle>(host.mainWindow));

  const size_t sizeCount = sizeof kSizes / sizeof kSizes[0];
  Figures figures[2][sizeCount];
  // A first round of the smallest case, thrown away: the first commands of a
  // process pay for what Wine sets up once.
  Figures warmUp;
  bool ok = Measure(standin, &host, against.modifyObject, kSizes[0], kEveryThird, runs, &warmUp);
  for (int sel = 0; sel < 2 && ok; ++sel) {
    for (size_t i = 0; i < sizeCount && ok; ++i) {
      ok = Measure(standin, &host, against.modifyObject, kSizes[i], static_cast<Selection>(sel), runs,
                   &figures[sel][i]);
    }
  }
  standin.client.setWindowHandle(nullptr);
  StopCommandHost(&host);
  if (!ok) return 1;

  printf("MQModifyObject under Wine in the stand-in host, against its floor: median of %d runs, milliseconds\n\n",
         runs);
  printf("%-9s %-12s %8s %8s %7s %8s %7s %8s %8s %7s %8s %8s\n", "vertices", "selection", "move", "floor", "ratio",
         "fresh", "ratio", "after OK", "count", "ratio", "dialog", "command");
  for (int sel = 0; sel < 2; ++sel) {
    for (size_t i = 0; i < sizeCount; ++i) {
      const Figures& f = figures[sel][i];
      printf("%-9d %-12s %8.2f %8.2f %7.3f %8.2f %7.3f %8.2f %8.2f %7.3f %8.2f %8.2f\n", kSizes[i],
             kSelectionNames[sel], f.move, f.floor, f.moveRatio, f.freshFloor, f.freshRatio, f.afterOk, f.count,
             f.countRatio, f.dialog, f.whole);
    }
  }
  printf(
      "\n"
      "Times are medians; each ratio is the median of the runs' own ratios.\n"
      "move      the move alone: from its first host call (the command's second\n"
      "          MQDoc_GetCurrentObjectIndex, right after the dialog) to MQModifyObject's return\n"
      "floor     the move's host calls alone, into an array made once; ratio = move / floor\n"
      "fresh     the same with the array allocated and freed each time, as the move does;\n"
      "          ratio = move / fresh\n"
      "after OK  from the OK press (another thread) to the return: the dialog's end and the move\n"
      "count     the count pass before the dialog; ratio = count / the floor of its host calls\n"
      "dialog    from the first MQ_GetWindowHandle to the move's first call: the dialog shown,\n"
      "          answered at once with OK, and destroyed\n"
      "command   the whole call: count pass, dialog and move\n\n");
  if (against.module != nullptr) {
    printf("Against %s, its command run in the same rounds:\n\n", againstPath.c_str());
    printf("%-9s %-12s %8s %7s %8s %7s %9s\n", "vertices", "selection", "move", "ratio", "against", "ratio",
           "move/its");
    for (int sel = 0; sel < 2; ++sel) {
      for (size_t i = 0; i < sizeCount; ++i) {
        const Figures& f = figures[sel][i];
        printf("%-9d %-12s %8.2f %7.3f %8.2f %7.3f %9.3f\n", kSizes[i], kSelectionNames[sel], f.move, f.freshRatio,
               f.againstMove, f.againstFreshRatio, f.moveAgainstRatio);
      }
    }
    printf("\nratio     move / fresh of each build; move/its = this build's move / the other's\n\n");
  }
  for (int sel = 0; sel < 2; ++sel) {
    const Figures& small = figures[sel][0];
    const Figures& large = figures[sel][sizeCount - 1];
    const double ratio = large.moveRatio;
    const double growth = large.move / small.move;
    printf(
        "%s, %d vertices: move/floor %.3f (goal at most %.2f: %s), move/fresh %.3f; "
        "growth from %d to %d: move %.2f, floor %.2f (linear: %.0f to %.0f: %s)\n",
        kSelectionNames[sel], kSizes[sizeCount - 1], ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "not met",
        large.freshRatio, kSizes[0], kSizes[sizeCount - 1], growth, large.floor / small.floor, kLinearLow, kLinearHigh,
        growth >= kLinearLow && growth <= kLinearHigh ? "yes" : "no");
  }
  return 0;
}
