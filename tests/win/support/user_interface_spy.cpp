/*
 * Replaces four user interface imports of one module with wrappers that record their arguments in
 * g_calls. Each call adds an entry to the common order list and one to the list for its function,
 * so a test can check both sequence and details. String loading and common control setup go on to
 * the real functions, message boxes never do, and dialogs do unless failure is switched on.
 * Removal restores the imports but keeps both the record and the failure setting.
 */
#include "tests/win/support/user_interface_spy.h"

#include "standin/pe_image.h"

#include <commctrl.h>
#include <string.h>

namespace {

typedef int(WINAPI* LoadStringAFunction)(HINSTANCE, UINT, LPSTR, int);
typedef int(WINAPI* MessageBoxAFunction)(HWND, LPCSTR, LPCSTR, UINT);
typedef BOOL(WINAPI* InitCommonControlsExFunction)(const INITCOMMONCONTROLSEX*);
typedef INT_PTR(WINAPI* DialogBoxParamAFunction)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);

const char kUser[] = "USER32.dll";
const char kCommonControls[] = "COMCTL32.dll";

HMODULE g_watched = nullptr;
LoadStringAFunction g_realLoadString = nullptr;
MessageBoxAFunction g_realMessageBox = nullptr;
InitCommonControlsExFunction g_realInitCommonControls = nullptr;
DialogBoxParamAFunction g_realDialogBox = nullptr;
bool g_failDialogs = false;
INT_PTR g_failedDialogResult = 0;
InterfaceCalls g_calls;

// A thread's stack is one allocation of address space: the address lies in
// the one that holds this function's own frame.
bool OnCurrentStack(const void* p) {
  // Serves only as an address known to lie in the calling thread's stack.
  int local = 0;
  MEMORY_BASIC_INFORMATION stack;
  MEMORY_BASIC_INFORMATION target;
  if (VirtualQuery(&local, &stack, sizeof stack) == 0 || VirtualQuery(p, &target, sizeof target) == 0) {
    return false;
  }
  // The state is checked first because VirtualQuery leaves AllocationBase undefined for a free
  // region, which is what a null or small integer parameter normally falls in.
  return target.State == MEM_COMMIT && target.AllocationBase == stack.AllocationBase;
}

int WINAPI RecordingLoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  g_calls.order.push_back(InterfaceFunction::LoadString);
  g_calls.loadString.push_back(LoadStringCall{instance, id, size});
  return g_realLoadString(instance, id, buffer, size);
}

int WINAPI RecordingMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  g_calls.order.push_back(InterfaceFunction::MessageBox);
  // A null text is stored as an empty string, while a null caption is also flagged, so it can be
  // told from an empty one.
  g_calls.messageBox.push_back(MessageBoxCall{owner, text != nullptr ? text : "", caption == nullptr,
                                              caption != nullptr ? caption : "", style});
  return IDOK;
}

BOOL WINAPI RecordingInitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
  g_calls.order.push_back(InterfaceFunction::InitCommonControls);
  g_calls.initCommonControls.push_back(CommonControlsCall{controls != nullptr ? controls->dwSize : 0,
                                                          controls != nullptr ? controls->dwICC : 0});
  return g_realInitCommonControls(controls);
}

INT_PTR WINAPI RecordingDialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                                        DLGPROC procedure, LPARAM parameter) {
  // The order entry is made before the dialog runs, so calls the module makes from inside the
  // dialog, such as loading a string, are listed after it.
  g_calls.order.push_back(InterfaceFunction::DialogBox);
  // The stack test has to run here, on the thread that called and while the caller's frame is
  // still live.
  DialogBoxCall call = {instance,
                        reinterpret_cast<uintptr_t>(templateName),
                        owner,
                        parameter,
                        OnCurrentStack(reinterpret_cast<const void*>(parameter)),
                        0};
  call.result = g_failDialogs ? g_failedDialogResult
                              : g_realDialogBox(instance, templateName, owner, procedure, parameter);
  // Added only once the dialog has ended, because the result is part of the entry; until then
  // order is one dialog ahead of this list.
  g_calls.dialogBox.push_back(call);
  return call.result;
}

}  // namespace

bool InstallUserInterfaceSpy(HMODULE module) {
  g_watched = module;
  g_realLoadString = ReplaceImport(module, kUser, "LoadStringA", &RecordingLoadStringA);
  g_realMessageBox = ReplaceImport(module, kUser, "MessageBoxA", &RecordingMessageBoxA);
  g_realInitCommonControls =
      ReplaceImport(module, kCommonControls, "InitCommonControlsEx", &RecordingInitCommonControlsEx);
  g_realDialogBox = ReplaceImport(module, kUser, "DialogBoxParamA", &RecordingDialogBoxParamA);
  // A single missing import makes this false, yet the others remain replaced until
  // RemoveUserInterfaceSpy puts them back.
  return g_realLoadString != nullptr && g_realMessageBox != nullptr && g_realInitCommonControls != nullptr &&
         g_realDialogBox != nullptr;
}

void RemoveUserInterfaceSpy() {
  if (g_watched == nullptr) return;
  if (g_realLoadString != nullptr) ReplaceImport(g_watched, kUser, "LoadStringA", g_realLoadString);
  if (g_realMessageBox != nullptr) ReplaceImport(g_watched, kUser, "MessageBoxA", g_realMessageBox);
  if (g_realInitCommonControls != nullptr) {
    ReplaceImport(g_watched, kCommonControls, "InitCommonControlsEx", g_realInitCommonControls);
  }
  if (g_realDialogBox != nullptr) ReplaceImport(g_watched, kUser, "DialogBoxParamA", g_realDialogBox);
  // Makes a second removal do nothing.
  g_watched = nullptr;
}

const InterfaceCalls& RecordedInterfaceCalls() { return g_calls; }

void ClearInterfaceCalls() { g_calls = InterfaceCalls(); }

void FailDialogBoxes(INT_PTR result) {
  // Holds for every later dialog, across ClearInterfaceCalls and a new install, until
  // ShowDialogsForReal is called.
  g_failDialogs = true;
  g_failedDialogResult = result;
}

void ShowDialogsForReal() { g_failDialogs = false; }
