#include "tests/command/command_run.h"

#include "tests/win/support/call_with_words.h"
#include "tests/win/support/module_paths.h"
#include "tests/win/support/user_interface_spy.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

const RECT kMainWindowRect = {120, 80, 760, 560};

namespace {

constexpr DWORD kForcedEndTimeoutMs = 5000;
// Beyond this the whole executable is stuck somewhere a dialog cannot
// explain; ctest must not wait for it.
constexpr DWORD kProcessTimeoutMs = 150000;

const char kMainWindowClass[] = "TarvolinCommandTestHost";
const char kDialogClass[] = "#32770";

void (*g_giveUpCleanup)() = nullptr;

DWORD WINAPI ProcessWatchdog(void*) {
  Sleep(kProcessTimeoutMs);
  fprintf(stderr, "command tests: still running after %lu ms, giving up\n",
          static_cast<unsigned long>(kProcessTimeoutMs));
  fflush(stderr);
  if (g_giveUpCleanup != nullptr) g_giveUpCleanup();
  TerminateProcess(GetCurrentProcess(), 3);
  return 0;
}

struct ProcessWatchdogStarter {
  ProcessWatchdogStarter() { CloseHandle(CreateThread(nullptr, 0, ProcessWatchdog, nullptr, 0, nullptr)); }
} g_processWatchdog;

uint32_t Word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

struct HostRun {
  const StandinClient* standin;
  int index;
  DocumentHandle document;
  const CommandOptions* options;
  CommandOutcome* outcome;
  bool hooked;
};

// Only one command runs at a time.
std::vector<std::string>* g_createdWindows = nullptr;

LRESULT CALLBACK RecordWindowCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_createdWindows != nullptr) {
    char className[64] = "";
    GetClassNameA(reinterpret_cast<HWND>(wParam), className, sizeof className);
    g_createdWindows->push_back(className);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool RegisterMainWindowClass() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kMainWindowClass;
  registered = RegisterClassA(&wc) != 0;
  return registered;
}

DWORD WINAPI HostThread(void* parameter) {
  HostRun* run = static_cast<HostRun*>(parameter);
  const RECT& r = kMainWindowRect;
  HWND window =
      CreateWindowExA(0, kMainWindowClass, "host", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  run->outcome->mainWindow = window;
  run->standin->setWindowHandle(reinterpret_cast<WindowHandle>(window));
  if (run->options->prepareHostThread) run->options->prepareHostThread();

  g_createdWindows = &run->outcome->windowsCreated;
  HHOOK hook = SetWindowsHookExA(WH_CBT, RecordWindowCreation, nullptr, GetCurrentThreadId());
  run->hooked = hook != nullptr;
  const WordCall call =
      CallWithWords(Plugin().modifyObject, {static_cast<uint32_t>(run->index), Word(run->document)});
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  g_createdWindows = nullptr;

  run->outcome->result = static_cast<int>(call.result);
  run->outcome->argumentBytesLeft = call.argumentBytesLeft;
  run->standin->setWindowHandle(nullptr);
  DestroyWindow(window);
  return 0;
}

struct DialogSearch {
  bool visibleOnly;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectDialogs(HWND window, LPARAM parameter) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(parameter);
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  if (strcmp(className, kDialogClass) == 0 && (!search->visibleOnly || IsWindowVisible(window))) {
    search->found.push_back(window);
  }
  return TRUE;
}

std::vector<HWND> DialogsOf(DWORD threadId, bool visibleOnly) {
  DialogSearch search = {visibleOnly, {}};
  EnumThreadWindows(threadId, CollectDialogs, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The host thread's dialog once it is visible; null when the thread ends or
// the time runs out first.
HWND WaitForDialog(HANDLE thread, DWORD threadId, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    const std::vector<HWND> dialogs = DialogsOf(threadId, true);
    if (!dialogs.empty()) return dialogs.front();
    if (WaitForSingleObject(thread, 10) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

// Cancels every dialog of the host thread (a message box too, which takes
// IDCANCEL as its close), then waits for the thread; ends the process when
// even that does not end it.
void ForceEnd(HANDLE thread, DWORD threadId, CommandOutcome& outcome) {
  for (HWND dialog : DialogsOf(threadId, false)) {
    outcome.dialogSeen = true;
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  if (WaitForSingleObject(thread, kForcedEndTimeoutMs) != WAIT_OBJECT_0) {
    fprintf(stderr, "command tests: the command cannot be ended, giving up\n");
    fflush(stderr);
    if (g_giveUpCleanup != nullptr) g_giveUpCleanup();
    TerminateProcess(GetCurrentProcess(), 3);
  }
}

}  // namespace

const PluginExports& Plugin() {
  static PluginExports plugin;
  static bool tried = false;
  if (!tried) {
    tried = true;
    HMODULE module = LoadLibraryA(ModulePath("tarvolin").c_str());
    if (module != nullptr && InstallUserInterfaceSpy(module)) {
      FARPROC init = GetProcAddress(module, "MQInit");
      memcpy(&plugin.init, &init, sizeof plugin.init);
      plugin.modifyObject = reinterpret_cast<const void*>(GetProcAddress(module, "MQModifyObject"));
      if (plugin.init != nullptr && plugin.modifyObject != nullptr) plugin.module = module;
    }
  }
  if (plugin.module == nullptr) {
    ADD_FAILURE() << "tarvolin.dll did not load from " << ModulePath("tarvolin")
                  << ", or lacks an export or a watched import";
  }
  return plugin;
}

CommandOutcome RunCommand(const StandinClient& standin, int index, DocumentHandle document,
                          const DialogDriver& drive, const CommandOptions& options) {
  CommandOutcome outcome;
  if (Plugin().module == nullptr || !RegisterMainWindowClass()) {
    ADD_FAILURE() << "no plug-in or no main window class";
    return outcome;
  }
  HostRun run = {&standin, index, document, &options, &outcome, false};
  DWORD threadId = 0;
  HANDLE thread = CreateThread(nullptr, 0, HostThread, &run, 0, &threadId);
  if (thread == nullptr) {
    ADD_FAILURE() << "cannot start the host thread";
    return outcome;
  }

  if (drive) {
    HWND dialog = WaitForDialog(thread, threadId, options.dialogTimeoutMs);
    if (dialog != nullptr) {
      outcome.dialogSeen = true;
      drive(dialog);
    } else {
      ADD_FAILURE() << "the command showed no dialog";
    }
    if (WaitForSingleObject(thread, options.endTimeoutMs) == WAIT_OBJECT_0) {
      outcome.ended = true;
    } else {
      ADD_FAILURE() << "the command did not end within " << options.endTimeoutMs << " ms of the last input";
      ForceEnd(thread, threadId, outcome);
    }
  } else if (WaitForDialog(thread, threadId, options.endTimeoutMs) != nullptr) {
    // Nobody will answer it: fail at once rather than wait out the time.
    ADD_FAILURE() << "the command showed a dialog";
    ForceEnd(thread, threadId, outcome);
  } else if (WaitForSingleObject(thread, 0) == WAIT_OBJECT_0) {
    outcome.ended = true;
  } else {
    ADD_FAILURE() << "the command did not end within " << options.endTimeoutMs << " ms";
    ForceEnd(thread, threadId, outcome);
  }
  CloseHandle(thread);
  EXPECT_TRUE(run.hooked) << "the window creation hook was not installed";
  return outcome;
}

void SetGiveUpCleanup(void (*cleanup)()) { g_giveUpCleanup = cleanup; }
