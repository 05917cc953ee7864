// A thousand commands in a row, as a user runs them in one session of the
// host: the built plug-in initialised with the stand-in host module, every
// command called on one host thread that owns one main window, and every
// window it shows answered for real from this thread. Every other command
// meets a document without a selection and shows the warning, whose OK
// button is pressed; the others show the dialog, which gets typed targets,
// now and then a spinner step or an axis switched off, and OK. What the
// process holds is measured after a warm-up and after the thousand: it must
// not grow.

#include "standin/command_host.h"
#include "standin/dialog_input.h"
#include "standin/standin_client.h"
#include "tests/command/fixed_values.h"
#include "tests/soak/process_resources.h"
#include "tests/support/give_up.h"
#include "tests/support/standin_documents.h"
#include "tests/support/vertex_bits.h"
#include "tests/win/support/module_paths.h"

#include "expected_soak_values.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kAllCommands = kWarmUpCommands + kSoakCommands;
constexpr int kDialogCommands = kAllCommands / 2;
static_assert(std::size(kPointsAfterDialog) == kDialogCommands, "one expected object per dialog");

// Each window shows within milliseconds; a command whose window has not
// shown, or that has not ended after its answer, for kNoSignOfLifeMs is
// stuck, a fault that ends the run. Past that, the whole run gives up once
// no command has ended for kNoProgressLimitMs: stuck somewhere no command
// explains, however slow or fast the machine runs the thousand.
constexpr size_t kFaultsKept = 10;
constexpr int kSampleEvery = 100;
static_assert(kWarmUpCommands % kSampleEvery == 0 && kSoakCommands % kSampleEvery == 0,
              "a sample at the end of the warm-up and at the end of the thousand");

const RECT kMainWindowRect = {120, 80, 760, 560};

// Every kReenterEvery-th dialog, the first of the warm-up included, is
// interrupted by the command run again from inside its loop (as a host's
// other window runs it), once on each document: that call must return 0 at
// once and leave the open dialog, its typed texts and both documents as
// they were, and what the thousand measure must not grow from it.
constexpr int kReenterEvery = 10;

// Objects the platform may create once, lazily, the first time a path runs
// after the warm-up (a handle, a window, a font): a few, never one per
// command. A leak of one object in every 250 commands already exceeds it.
constexpr long kObjectTolerance = 3;
// Wine keeps every device context that its painting once needed at the
// same time, each with a clipping region and a bitmap, and reuses them; how
// many it needs at once depends on how the host thread's painting meets the
// answering thread's messages, that is on the machine's load. The cache
// grows most in the first commands (hence the long warm-up), but on a
// loaded machine it can still take a step of several device contexts with
// their regions and bitmaps late in the thousand; a leak of one device
// context in every 60 commands exceeds the tolerance all the same. A cache
// fills in a few steps and holds; a leak grows in every stretch of commands.
// So growth beyond the tolerance fails only when it came in more than
// kGrowingStretchesAllowed of the thousand's stretches of kSampleEvery
// commands: a leak of one device context in every 60 commands grows in all
// ten, one in every 200 in five.
constexpr long kDeviceContextTolerance = 15;
constexpr int kGrowingStretchesAllowed = 4;
// The same for the heaps, whose blocks the platform may also keep in caches
// of its own: a leak of one block in every 125 commands exceeds the block
// tolerance, and one of 3 bytes per command the byte tolerance.
constexpr long kHeapBlockTolerance = 8;
constexpr long kHeapByteTolerance = 2048;

typedef int(TARVOLIN_EXPORT_CALL* InitFunction)(const char* moduleFileName);

struct SoakRun {
  bool started = false;
  int commandsRun = 0;
  int warningsAnswered = 0;
  int dialogsAnswered = 0;
  int reentriesAfterWarmUp = 0;
  std::vector<std::string> faults;  // the first kFaultsKept
  int faultCount = 0;
  ProcessResources afterWarmUp = {};
  ProcessResources afterAll = {};
  // The device context objects after every kSampleEvery commands, for reading.
  std::vector<long> deviceContextSamples;
  double soakSeconds = 0;
  double slowestCommandMs = 0;
  // After the warm-up, summed over each kind of command: from the call to
  // its window shown, and from there to the call's return (the answer).
  double openingMs[2] = {0, 0};  // [0] warnings, [1] dialogs
  double answeringMs[2] = {0, 0};
};

bool SamePoints(const std::vector<VertexPoint>& a, const std::vector<VertexPoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameBits(a[i], b[i])) return false;
  }
  return true;
}

double Milliseconds(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

class Soak {
 public:
  explicit Soak(SoakRun* run) : run_(run) {}

  void Run() {
    if (!StartProgressWatchdog("soak", "no command has ended")) {
      Fault(-1, "cannot start the watchdog");
      return;
    }
    if (!Start()) return;
    run_->started = true;
    // Allocated now, so that the samples add nothing to the heaps measured.
    run_->deviceContextSamples.reserve(kAllCommands / kSampleEvery);
    LARGE_INTEGER soakStart = {};
    for (int command = 0; command < kAllCommands; ++command) {
      const bool ok = IsWarningCommand(command) ? Warning(command) : Dialog(command);
      if (!ok) break;
      NoteProgress();
      ++run_->commandsRun;
      if (command >= kWarmUpCommands) {
        const CommandTimes& t = host_.times;
        const double ms = Milliseconds(t.returned - t.called);
        if (ms > run_->slowestCommandMs) run_->slowestCommandMs = ms;
        const int kind = IsWarningCommand(command) ? 0 : 1;
        run_->openingMs[kind] += Milliseconds(t.shown - t.called);
        run_->answeringMs[kind] += Milliseconds(t.returned - t.shown);
      }
      if (command + 1 == kWarmUpCommands) {
        run_->afterWarmUp = MeasureProcessResources();
        QueryPerformanceCounter(&soakStart);
      }
      if ((command + 1) % kSampleEvery == 0) {
        run_->deviceContextSamples.push_back(MeasureProcessResources().gdiDeviceContextObjects);
      }
    }
    if (run_->commandsRun == kAllCommands) {
      LARGE_INTEGER soakEnd;
      QueryPerformanceCounter(&soakEnd);
      run_->soakSeconds = Milliseconds(soakEnd.QuadPart - soakStart.QuadPart) / 1000.0;
      run_->afterAll = MeasureProcessResources();
    }
    Stop();
  }

 private:
  bool Start() {
    plugin_ = LoadLibraryA(ModulePath("tarvolin").c_str());
    if (plugin_ == nullptr) return Fault(-1, "cannot load " + ModulePath("tarvolin"));
    const auto init = reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(plugin_, "MQInit")));
    const auto modify =
        reinterpret_cast<ModifyObjectFunction>(reinterpret_cast<void*>(GetProcAddress(plugin_, "MQModifyObject")));
    if (init == nullptr || modify == nullptr) return Fault(-1, "the plug-in lacks MQInit or MQModifyObject");
    if (!LoadStandin(ModulePath("standin_host"), &standin_)) {
      return Fault(-1, "no stand-in host: " + standin_.failure);
    }
    if (init(standin_.path.c_str()) != 1) return Fault(-1, "MQInit refused the stand-in host");

    movingNow_ = Points(kMovingStartPoints, kMovingPointCount);
    moving_ = MakeDocument(
        standin_,
        {ObjectSetup{movingNow_, std::vector<unsigned char>(std::begin(kMovingSelected), std::end(kMovingSelected))}},
        0);
    unselectedBefore_ = Points(kUnselectedPoints, std::size(kUnselectedPoints));
    unselected_ = MakeDocument(
        standin_, {ObjectSetup{unselectedBefore_, std::vector<unsigned char>(unselectedBefore_.size(), 0)}}, 0);
    if (moving_ == nullptr || unselected_ == nullptr) return Fault(-1, "the stand-in refused a document");

    if (!StartCommandHost(&host_, modify, kMainWindowRect)) return Fault(-1, "no host thread");
    standin_.setWindowHandle(reinterpret_cast<WindowHandle>(host_.mainWindow));
    return true;
  }

  void Stop() {
    if (host_.thread != nullptr) {
      standin_.setWindowHandle(nullptr);
      StopCommandHost(&host_);
    }
    if (standin_.module != nullptr) {
      if (moving_ != nullptr) standin_.destroyDocument(moving_);
      if (unselected_ != nullptr) standin_.destroyDocument(unselected_);
      ReleaseStandin(&standin_);
    }
    // The plug-in stays loaded, as a host keeps its plug-ins until it exits.
  }

  bool Fault(int command, const std::string& what) {
    ++run_->faultCount;
    const std::string where = command < 0 ? "before the first command" : "command " + std::to_string(command);
    if (run_->faults.size() < kFaultsKept) run_->faults.push_back(where + ": " + what);
    return false;
  }

  // Runs one command up to the window it shows; null (with a fault) when it
  // shows none.
  HWND BeginAndWait(int command, DocumentHandle document) {
    standin_.resetHostCalls();
    if (!BeginCommand(&host_, document)) {
      Fault(command, "the host thread did not take the command");
      return nullptr;
    }
    HWND shown = WaitForShownWindow(&host_, kNoSignOfLifeMs);
    if (shown == nullptr) {
      if (WaitForCommandEnd(&host_, 0)) {
        Fault(command, "returned " + std::to_string(host_.result) + " without showing a window");
      } else {
        Fault(command, "showed nothing for " + std::to_string(kNoSignOfLifeMs) + " ms");
        Abandon();
      }
      return nullptr;
    }
    if (!IsWindowVisible(shown)) Fault(command, "its window was announced before it was visible");
    return shown;
  }

  // False when the command did not end: the run cannot go on.
  bool End(int command) {
    if (WaitForCommandEnd(&host_, kNoSignOfLifeMs)) return true;
    Fault(command, "did not end after its window was answered");
    Abandon();
    return false;
  }

  void Abandon() {
    CancelShownWindows(&host_);
    WaitForCommandEnd(&host_, kNoSignOfLifeMs);
  }

  // Expected: the warning box, owned by the main window, with string 103's
  // text; its OK pressed; 0; not one point fetched or written in either
  // document.
  bool Warning(int command) {
    HWND box = BeginAndWait(command, unselected_);
    if (box == nullptr) return WaitForCommandEnd(&host_, 0);
    if (GetDlgItem(box, kEditIds[0]) != nullptr) Fault(command, "showed the dialog instead of the warning");
    const std::string text = StaticTextOf(box);
    if (text != std::string(std::begin(kExpectedWarningText), std::end(kExpectedWarningText))) {
      Fault(command, "the box does not hold the warning");
    }
    ClickButton(box, kOkId);
    if (!End(command)) return false;
    ++run_->warningsAnswered;
    const HostCallCounts calls = CountsOf(standin_);
    if (host_.result != 0) Fault(command, "the warning returned " + std::to_string(host_.result));
    if (calls[kCallGetVertexArray] != 0 || calls[kCallSetVertex] != 0) {
      Fault(command, "the warning fetched or wrote points");
    }
    if (!SamePoints(PointsOf(standin_, unselected_, 0), unselectedBefore_) ||
        !SamePoints(PointsOf(standin_, moving_, 0), movingNow_)) {
      Fault(command, "a point changed under the warning");
    }
    return true;
  }

  struct Reentry {
    ModifyObjectFunction modify;
    DocumentHandle document;
    int result;
  };
  static void RunAgain(void* context) {
    Reentry* reentry = static_cast<Reentry*>(context);
    reentry->result = reentry->modify(0, reentry->document);
  }

  // The command run again on the host thread while `dialog` is open, on
  // each document in turn. Expected: 0, not one host call, and still the
  // one dialog on the host thread. False when a call did not return: what
  // it showed has been cancelled, and the run cannot go on.
  bool ReenterWhileOpen(int command, HWND dialog) {
    for (DocumentHandle document : {moving_, unselected_}) {
      const unsigned callsBefore = CountsOf(standin_).Total();
      Reentry reentry = {host_.modifyObject, document, -1};
      if (!BeginNestedCall(&host_, RunAgain, &reentry)) {
        Fault(command, "the host thread did not take the command run again");
        return true;
      }
      if (!WaitForNestedCall(&host_, kNoSignOfLifeMs)) {
        Fault(command, "the command run again while the dialog was open did not return");
        for (HWND window : DialogsOfThread(host_.threadId, false)) {
          if (window != dialog) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        }
        WaitForNestedCall(&host_, kNoSignOfLifeMs);
        return false;
      }
      if (reentry.result != 0) Fault(command, "the command run again returned " + std::to_string(reentry.result));
      if (CountsOf(standin_).Total() != callsBefore) Fault(command, "the command run again called the host");
      if (DialogsOfThread(host_.threadId, false) != std::vector<HWND>{dialog}) {
        Fault(command, "the command run again showed a window");
      }
    }
    if (command >= kWarmUpCommands) ++run_->reentriesAfterWarmUp;
    return true;
  }

  // Expected: the dialog; the typed texts and the spinner steps leave the
  // edits as computed; after OK, 1, the array fetched once, every vertex
  // written once, and the moving object bit for bit as computed; the other
  // document untouched.
  bool Dialog(int command) {
    const int dialogIndex = command / 2;
    const DialogAnswer& answer = kDialogAnswers[dialogIndex % std::size(kDialogAnswers)];
    HWND dialog = BeginAndWait(command, moving_);
    if (dialog == nullptr) return WaitForCommandEnd(&host_, 0);
    if (GetDlgItem(dialog, kEditIds[0]) == nullptr) {
      Fault(command, "showed a box instead of the dialog");
      ClickButton(dialog, kOkId);
      return End(command);
    }
    bool posted = true;
    for (int axis = 0; axis < 3; ++axis) posted = PostTyping(dialog, kEditIds[axis], answer.typed[axis]) && posted;
    if (answer.stepAxis >= 0) {
      HWND edit = Control(dialog, kEditIds[answer.stepAxis]);
      const int presses = answer.steps < 0 ? -answer.steps : answer.steps;
      for (int i = 0; i < presses; ++i) posted = PostKeyPress(edit, answer.steps > 0 ? VK_UP : VK_DOWN) && posted;
    }
    if (!posted) Fault(command, "the input could not be posted");
    if (!SyncWithHostThread(&host_, kNoSignOfLifeMs)) Fault(command, "the typed input was not handled");
    if (dialogIndex % kReenterEvery == 0 && !ReenterWhileOpen(command, dialog)) {
      Abandon();
      return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
      const std::string text = TextOf(dialog, kEditIds[axis]);
      if (text != answer.shown[axis]) {
        Fault(command,
              "edit " + std::to_string(axis) + " holds \"" + text + "\", expected \"" + answer.shown[axis] + "\"");
      }
    }
    for (int axis = 0; axis < 3; ++axis) {
      if (answer.axes[axis] == 0) ClickButton(dialog, kCheckIds[axis]);
    }
    ClickButton(dialog, kOkId);
    if (!End(command)) return false;
    ++run_->dialogsAnswered;
    const HostCallCounts calls = CountsOf(standin_);
    if (host_.result != 1) Fault(command, "OK returned " + std::to_string(host_.result));
    if (calls[kCallGetVertexArray] != 1 || calls[kCallSetVertex] != static_cast<unsigned>(kMovingPointCount)) {
      Fault(command, "OK did not fetch once and write every vertex once");
    }
    movingNow_ = Points(kPointsAfterDialog[dialogIndex], kMovingPointCount);
    const std::vector<VertexPoint> got = PointsOf(standin_, moving_, 0);
    if (!SamePoints(got, movingNow_)) {
      for (size_t i = 0; i < got.size() && i < movingNow_.size(); ++i) {
        if (SameBits(got[i], movingNow_[i])) continue;
        char line[160];
        snprintf(line, sizeof line, "vertex %u is (%a, %a, %a), expected (%a, %a, %a)", static_cast<unsigned>(i),
                 got[i].x, got[i].y, got[i].z, movingNow_[i].x, movingNow_[i].y, movingNow_[i].z);
        Fault(command, line);
        break;
      }
      // Go on from what the computation says, so one fault stays one fault.
      standin_.destroyDocument(moving_);
      moving_ = MakeDocument(
          standin_,
          {ObjectSetup{movingNow_, std::vector<unsigned char>(std::begin(kMovingSelected), std::end(kMovingSelected))}},
          0);
      if (moving_ == nullptr) return false;
    }
    if (!SamePoints(PointsOf(standin_, unselected_, 0), unselectedBefore_)) {
      Fault(command, "the document without a selection changed");
    }
    return true;
  }

  SoakRun* run_;
  HMODULE plugin_ = nullptr;
  StandinClient standin_;
  CommandHost host_ = {};
  DocumentHandle moving_ = nullptr;
  DocumentHandle unselected_ = nullptr;
  std::vector<VertexPoint> movingNow_;
  std::vector<VertexPoint> unselectedBefore_;
};

// One line per measure: its value after the warm-up and after the thousand.
void Report(const char* what, long long warm, long long all, const char* unit, long long allowed) {
  printf("soak: %-48s after %4d: %10lld  after %4d: %10lld  growth %+lld%s (allowed %lld)\n", what, kWarmUpCommands,
         warm, kAllCommands, all, all - warm, unit, allowed);
  fflush(stdout);
}

void ReportOnly(const char* what, long long warm, long long all, const char* why) {
  printf("soak: %-48s after %4d: %10lld  after %4d: %10lld  (%s)\n", what, kWarmUpCommands, warm, kAllCommands, all,
         why);
  fflush(stdout);
}

class SoakTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new SoakRun();
    Soak(run_).Run();
    printf(
        "soak: %d commands after the warm-up in %.2f s (%.2f ms each, slowest %.2f ms); %d warnings and %d "
        "dialogs answered, %d of them after the warm-up run again while open\n",
        kSoakCommands, run_->soakSeconds, 1000.0 * run_->soakSeconds / kSoakCommands, run_->slowestCommandMs,
        run_->warningsAnswered, run_->dialogsAnswered, run_->reentriesAfterWarmUp);
    const char* kinds[2] = {"warning", "dialog"};
    for (int kind = 0; kind < 2; ++kind) {
      printf("soak: a %s takes %.2f ms from the call until it shows and %.2f ms from then until the call returns\n",
             kinds[kind], run_->openingMs[kind] / (kSoakCommands / 2), run_->answeringMs[kind] / (kSoakCommands / 2));
    }
    fflush(stdout);
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(run_->started) << (run_->faults.empty() ? std::string() : run_->faults.front());
    ASSERT_EQ(run_->commandsRun, kAllCommands)
        << "the run stopped early" << (run_->faults.empty() ? std::string() : ": " + run_->faults.back());
  }

  static SoakRun* run_;
};

SoakRun* SoakTest::run_ = nullptr;

TEST_F(SoakTest, EveryDialogMovesTheObjectAsComputedAndEveryWarningMovesNothing) {
  // Expected: every command showed its window and ended by itself, every
  // answer landed where the computation says, and no fault was seen.
  EXPECT_EQ(run_->warningsAnswered, kAllCommands - kDialogCommands);
  EXPECT_EQ(run_->dialogsAnswered, kDialogCommands);
  EXPECT_EQ(run_->reentriesAfterWarmUp, kSoakCommands / 2 / kReenterEvery);
  EXPECT_EQ(run_->faultCount, 0);
  for (const std::string& fault : run_->faults) ADD_FAILURE() << fault;
}

TEST_F(SoakTest, OpenHandlesDoNotGrow) {
  const ProcessResources& a = run_->afterWarmUp;
  const ProcessResources& b = run_->afterAll;
  // Expected: the system's list holds as many handles of the process after
  // the thousand as after the warm-up, give or take the tolerance.
  ASSERT_GE(a.listedHandles, 0) << "the system's handle list cannot be read";
  Report("handles in the system's handle list", a.listedHandles, b.listedHandles, "", kObjectTolerance);
  EXPECT_LE(b.listedHandles - a.listedHandles, kObjectTolerance);
  if (a.reportedHandles == 0 && b.reportedHandles == 0) {
    ReportOnly("handles by GetProcessHandleCount", 0, 0, "the platform counts none: not measured by it");
  } else {
    Report("handles by GetProcessHandleCount", a.reportedHandles, b.reportedHandles, "", kObjectTolerance);
    EXPECT_LE(static_cast<long>(b.reportedHandles) - static_cast<long>(a.reportedHandles), kObjectTolerance);
  }
}

TEST_F(SoakTest, UserObjectsDoNotGrow) {
  const ProcessResources& a = run_->afterWarmUp;
  const ProcessResources& b = run_->afterAll;
  // Expected: as many windows, and where the platform counts them as many
  // USER objects, after the thousand as after the warm-up.
  Report("windows of the process", a.windows, b.windows, "", kObjectTolerance);
  EXPECT_GE(a.windows, 1) << "the main window at least";
  EXPECT_LE(b.windows - a.windows, kObjectTolerance);
  if (a.guiResourcesAnswered) {
    Report("USER objects by GetGuiResources", a.reportedUserObjects, b.reportedUserObjects, "", kObjectTolerance);
    EXPECT_LE(static_cast<long>(b.reportedUserObjects) - static_cast<long>(a.reportedUserObjects), kObjectTolerance);
  } else {
    ReportOnly("USER objects by GetGuiResources", 0, 0, "not implemented by the platform: windows counted instead");
  }
}

TEST_F(SoakTest, GdiObjectsDoNotGrow) {
  const ProcessResources& a = run_->afterWarmUp;
  const ProcessResources& b = run_->afterAll;
  // Expected: as many GDI objects after the thousand as after the warm-up,
  // by at least one of the two counts; device contexts within their cache.
  ASSERT_TRUE(a.guiResourcesAnswered || a.gdiOtherObjects >= 0) << "nothing here can count GDI objects";
  if (a.gdiOtherObjects >= 0) {
    Report("GDI fonts, brushes, pens... in the handle table", a.gdiOtherObjects, b.gdiOtherObjects, "",
           kObjectTolerance);
    EXPECT_LE(b.gdiOtherObjects - a.gdiOtherObjects, kObjectTolerance);
    Report("GDI device contexts, regions, bitmaps in it", a.gdiDeviceContextObjects, b.gdiDeviceContextObjects, "",
           kDeviceContextTolerance);
    std::string samples;
    for (long count : run_->deviceContextSamples) samples += " " + std::to_string(count);
    printf("soak: the same after every %d commands:%s\n", kSampleEvery, samples.c_str());
    int growingStretches = 0;
    for (size_t i = kWarmUpCommands / kSampleEvery; i < run_->deviceContextSamples.size(); ++i) {
      growingStretches += run_->deviceContextSamples[i] > run_->deviceContextSamples[i - 1];
    }
    const long whole = b.gdiDeviceContextObjects - a.gdiDeviceContextObjects;
    if (whole > kDeviceContextTolerance) {
      printf("soak: %-48s %d of %d (allowed %d)\n", "  stretches of it that grew", growingStretches,
             kSoakCommands / kSampleEvery, kGrowingStretchesAllowed);
      EXPECT_LE(growingStretches, kGrowingStretchesAllowed)
          << "grew by " << whole << " over the thousand, in " << growingStretches << " stretches of "
          << kSampleEvery << " commands";
    }
    fflush(stdout);
  }
  if (a.guiResourcesAnswered) {
    Report("GDI objects by GetGuiResources", a.reportedGdiObjects, b.reportedGdiObjects, "", kDeviceContextTolerance);
    EXPECT_LE(static_cast<long>(b.reportedGdiObjects) - static_cast<long>(a.reportedGdiObjects),
              kDeviceContextTolerance);
  } else {
    ReportOnly("GDI objects by GetGuiResources", 0, 0, "not implemented by the platform: the handle table counted");
  }
}

TEST_F(SoakTest, HeapUseDoesNotGrow) {
  const ProcessResources& a = run_->afterWarmUp;
  const ProcessResources& b = run_->afterAll;
  // Expected: the busy blocks of every heap of the process add up to as many
  // bytes, in as many blocks, after the thousand as after the warm-up.
  Report("busy heap blocks", static_cast<long long>(a.heapBusyBlocks), static_cast<long long>(b.heapBusyBlocks), "",
         kHeapBlockTolerance);
  Report("busy heap bytes", static_cast<long long>(a.heapBusyBytes), static_cast<long long>(b.heapBusyBytes), " B",
         kHeapByteTolerance);
  EXPECT_GT(a.heapBusyBlocks, 0u) << "the heaps cannot be walked";
  EXPECT_LE(static_cast<long long>(b.heapBusyBlocks) - static_cast<long long>(a.heapBusyBlocks), kHeapBlockTolerance);
  EXPECT_LE(static_cast<long long>(b.heapBusyBytes) - static_cast<long long>(a.heapBusyBytes), kHeapByteTolerance);
  // Reported for reading: the platform's figures move with its own caches.
  ReportOnly("PagefileUsage by GetProcessMemoryInfo", static_cast<long long>(a.pagefileUsage),
             static_cast<long long>(b.pagefileUsage), "bytes; for reading");
  ReportOnly("PrivateUsage by GetProcessMemoryInfo", static_cast<long long>(a.privateUsage),
             static_cast<long long>(b.privateUsage),
             a.privateUsage == 0 ? "the platform leaves it 0" : "bytes; for reading");
}

}  // namespace
