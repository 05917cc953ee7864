#pragma once

// Watches how a loaded module shows itself to the user: its import address
// table entries for LoadStringA, MessageBoxA and DialogBoxParamA (USER32)
// and InitCommonControlsEx (COMCTL32) are pointed at recording wrappers.
// The message box is answered at once as if OK had been pressed, so that no
// box waits for a person; the dialog is shown for real unless a test asks
// for it to fail.

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

enum class InterfaceFunction { LoadString, MessageBox, InitCommonControls, DialogBox };

struct LoadStringCall {
  HINSTANCE instance;
  UINT id;
  int bufferSize;
};

struct MessageBoxCall {
  HWND owner;
  std::string text;  // the bytes up to the NUL
  bool captionIsNull;
  std::string caption;  // the bytes up to the NUL, when not null
  UINT style;
};

struct CommonControlsCall {
  DWORD size;     // dwSize of the structure passed; 0 for a null pointer
  DWORD classes;  // dwICC
};

struct DialogBoxCall {
  HINSTANCE instance;
  uintptr_t templateName;  // the pointer's value: a resource id below 0x10000
  HWND owner;
  LPARAM parameter;
  bool parameterOnCallersStack;  // inside the calling thread's stack
  INT_PTR result;
};

struct InterfaceCalls {
  std::vector<InterfaceFunction> order;  // every call, first to last
  std::vector<LoadStringCall> loadString;
  std::vector<MessageBoxCall> messageBox;
  std::vector<CommonControlsCall> initCommonControls;
  std::vector<DialogBoxCall> dialogBox;
};

// False when the module does not import all four by name.
bool InstallUserInterfaceSpy(HMODULE module);
// Puts the real addresses back.
void RemoveUserInterfaceSpy();

// The calls since the last ClearInterfaceCalls. Read them only while no
// call is under way (the module's calls are recorded on their own thread).
const InterfaceCalls& RecordedInterfaceCalls();
void ClearInterfaceCalls();

// From now on DialogBoxParamA answers `result` without creating a dialog, as
// when the platform cannot create it; ShowDialogsForReal undoes that.
void FailDialogBoxes(INT_PTR result);
void ShowDialogsForReal();
