#include "standin/command_host.h"

#include "standin/dialog_input.h"
#include "standin/stuck_step.h"

namespace {

const char kMainWindowClass[] = "TarvolinCommandHost";
// Posted to the main window: run the command, as a menu pick would.
const UINT kRunCommandMessage = WM_APP + 1;
// Posted to the main window behind other posted input: all of it is handled.
const UINT kSyncMessage = WM_APP + 2;
// Posted to the main window while a command runs: the nested call.
const UINT kRunNestedCallMessage = WM_APP + 3;

// The hook and the window procedure have no parameter of their own.
CommandHost* g_host = nullptr;

LONGLONG Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

// Runs on the host thread inside the call that creates or activates a
// window. A dialog is activated when its first control takes the focus, at
// the end of its initialisation and before it is shown. (A hook on every
// message would tell the moment it is shown, at a cost on each of the
// thread's messages that slows the whole soak under Wine markedly; and the idle notice that a modal loop sends its owner does not
// come from a message box there.)
LRESULT CALLBACK WatchCommandWindows(int code, WPARAM wParam, LPARAM lParam) {
  CommandHost* host = g_host;
  HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_CREATEWND && host != nullptr && host->createdWindows != nullptr) {
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    host->createdWindows->push_back(className);
  }
  if (code == HCBT_ACTIVATE && host != nullptr && host->activatedWindows != nullptr) {
    host->activatedWindows->push_back(window);
  }
  if (code == HCBT_ACTIVATE && host != nullptr && host->times.called != 0 && host->times.returned == 0 &&
      host->shown == nullptr && IsDialogClass(window) && GetWindow(window, GW_OWNER) == host->mainWindow) {
    host->shown = window;
    SetEvent(host->shownEvent);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CommandHost* host = g_host;
  if (host == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case kRunCommandMessage:
      host->times.called = Now();
      if (host->call != nullptr) {
        host->call(host->callContext);
      } else {
        host->result = host->modifyObject(0, host->document);
      }
      host->times.returned = Now();
      SetEvent(host->endedEvent);
      return 0;
    case kSyncMessage:
      SetEvent(host->syncedEvent);
      return 0;
    case kRunNestedCallMessage:
      if (host->nestedCall != nullptr) host->nestedCall(host->nestedContext);
      SetEvent(host->nestedEndedEvent);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

struct ThreadStart {
  CommandHost* host;
  RECT rect;
};

DWORD WINAPI HostThread(void* parameter) {
  ThreadStart* start = static_cast<ThreadStart*>(parameter);
  CommandHost* host = start->host;
  const RECT r = start->rect;
  host->mainWindow =
      CreateWindowExA(0, kMainWindowClass, "host", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  HHOOK hook = host->mainWindow != nullptr
                   ? SetWindowsHookExA(WH_CBT, WatchCommandWindows, nullptr, GetCurrentThreadId())
                   : nullptr;
  host->started = hook != nullptr;
  SetEvent(host->ready);
  if (!host->started) {
    if (host->mainWindow != nullptr) DestroyWindow(host->mainWindow);
    return 0;
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  UnhookWindowsHookEx(hook);
  return 0;
}

bool RegisterMainWindowClass() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kMainWindowClass;
  return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void CloseIfOpen(HANDLE* handle) {
  if (*handle != nullptr) CloseHandle(*handle);
  *handle = nullptr;
}

}  // namespace

bool StartCommandHost(CommandHost* host, ModifyObjectFunction modifyObject, const RECT& rect) {
  *host = CommandHost();
  host->modifyObject = modifyObject;
  if (g_host != nullptr || !RegisterMainWindowClass()) return false;
  host->ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  host->shownEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  host->endedEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  host->syncedEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  host->nestedEndedEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ThreadStart start = {host, rect};
  if (host->ready != nullptr && host->shownEvent != nullptr && host->endedEvent != nullptr &&
      host->syncedEvent != nullptr && host->nestedEndedEvent != nullptr) {
    g_host = host;
    host->thread = CreateThread(nullptr, 0, HostThread, &start, 0, &host->threadId);
  }
  // `start` lives until the thread has read it: the thread reads it first.
  if (host->thread != nullptr && WaitForSingleObject(host->ready, kNoSignOfLifeMs) == WAIT_OBJECT_0 && host->started) {
    return true;
  }
  StopCommandHost(host);
  return false;
}

void StopCommandHost(CommandHost* host) {
  if (host->thread != nullptr) {
    if (host->started) PostMessageA(host->mainWindow, WM_CLOSE, 0, 0);
    WaitForSingleObject(host->thread, kNoSignOfLifeMs);
  }
  CloseIfOpen(&host->thread);
  CloseIfOpen(&host->ready);
  CloseIfOpen(&host->shownEvent);
  CloseIfOpen(&host->endedEvent);
  CloseIfOpen(&host->syncedEvent);
  CloseIfOpen(&host->nestedEndedEvent);
  host->mainWindow = nullptr;
  host->started = false;
  if (g_host == host) g_host = nullptr;
}

bool BeginCommand(CommandHost* host, DocumentHandle document) {
  if (host->modifyObject == nullptr) return false;
  host->document = document;
  return BeginHostCall(host, nullptr, nullptr);
}

bool BeginHostCall(CommandHost* host, HostThreadCall call, void* context) {
  if (!host->started) return false;
  host->call = call;
  host->callContext = context;
  host->shown = nullptr;
  host->result = -1;
  host->times = CommandTimes();
  ResetEvent(host->shownEvent);
  ResetEvent(host->endedEvent);
  return PostMessageA(host->mainWindow, kRunCommandMessage, 0, 0) != 0;
}

bool BeginNestedCall(CommandHost* host, HostThreadCall call, void* context) {
  if (!host->started) return false;
  host->nestedCall = call;
  host->nestedContext = context;
  ResetEvent(host->nestedEndedEvent);
  return PostMessageA(host->mainWindow, kRunNestedCallMessage, 0, 0) != 0;
}

bool WaitForNestedCall(CommandHost* host, DWORD timeoutMs) {
  return WaitForSingleObject(host->nestedEndedEvent, timeoutMs) == WAIT_OBJECT_0;
}

HWND WaitForShownWindow(CommandHost* host, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  HANDLE events[2] = {host->shownEvent, host->endedEvent};
  if (WaitForMultipleObjects(2, events, FALSE, timeoutMs) != WAIT_OBJECT_0) return nullptr;
  // Activated, initialised, and about to be shown by its modal loop: a
  // matter of the host thread's next turn, so yield rather than sleep.
  while (!IsWindowVisible(host->shown)) {
    if (GetTickCount() - start >= timeoutMs || WaitForSingleObject(host->endedEvent, 0) == WAIT_OBJECT_0) {
      return nullptr;
    }
    SwitchToThread();
  }
  host->times.shown = Now();
  return host->shown;
}

bool WaitForCommandEnd(CommandHost* host, DWORD timeoutMs) {
  return WaitForSingleObject(host->endedEvent, timeoutMs) == WAIT_OBJECT_0;
}

bool SyncWithHostThread(CommandHost* host, DWORD timeoutMs) {
  if (!host->started || !PostMessageA(host->mainWindow, kSyncMessage, 0, 0)) return false;
  return WaitForSingleObject(host->syncedEvent, timeoutMs) == WAIT_OBJECT_0;
}

void CancelShownWindows(CommandHost* host) {
  if (host->thread == nullptr) return;
  for (HWND dialog : DialogsOfThread(host->threadId, false)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}
