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

// Its buttons: OK and Cancel. The X, Y and Z rows are the plug-in's table
// (res/axis_controls.h), which tests/dialog/dialog_resources_test.cpp holds
// against the built template.
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
