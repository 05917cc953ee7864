#pragma once

// Values fixed by the host interface and by the plug-in's resources, written
// out here on their own rather than taken from the plug-in's headers, so that
// a slip there shows in the tests.

#include <windows.h>

#include <stdint.h>

// The warning: string 103, loaded into a 128-byte buffer, shown in a box with
// an OK button and the exclamation icon.
constexpr UINT kWarningTextId = 103;
constexpr int kWarningBufferSize = 128;
constexpr UINT kWarningStyle = 0x30;

// The dialog: template 101, its up-downs registered first (the structure's
// size and the up-down class flag).
constexpr uintptr_t kDialogTemplateId = 101;
constexpr DWORD kCommonControlsSize = 8;
constexpr DWORD kUpDownClass = 0x10;

// Its controls: OK, Cancel, and the X, Y and Z rows.
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
constexpr int kEditIds[3] = {1001, 1003, 1005};
constexpr int kCheckIds[3] = {1010, 1011, 1012};
