// The procedure of the move request dialog; its controls, their ids and tab
// order are those of template IDD_MOVE_REQUEST in res/tarvolin.rc. Each edit
// and its spinner are kept in step here, both ways, rather than by the
// up-down itself (no UDS_SETBUDDYINT): the text is a decimal coordinate, the
// position an integer count of tenths.

#include "ui/move_dialog.h"

#include "host/host_functions.h"
#include "res/axis_controls.h"
#include "res/resource_ids.h"
#include "ui/dialog_centring.h"
#include "ui/number_text.h"
#include "ui/partner_table.h"
#include "ui/spinner_scale.h"

#include <commctrl.h>

MoveDialogState g_moveDialog;

namespace {

// A control's id as its window knows it: partners are found from the
// window that sent a message, whatever the message claims. The window keeps
// the id pointer-wide (GetWindowLongA itself on 32 bits); the dialog's ids
// are small numbers, which an int holds.
int ControlId(HWND control) { return static_cast<int>(GetWindowLongPtrA(control, GWLP_ID)); }

double ReadEditCoordinate(HWND dialog, int editId) {
  char text[kCoordinateTextSize];
  text[0] = '\0';
  GetDlgItemTextA(dialog, editId, text, kCoordinateTextSize);
  return ReadCoordinateText(text);
}

void WriteEditCoordinate(HWND dialog, int editId, double value) {
  char text[kCoordinateTextSize];
  WriteCoordinateText(value, text);
  SetDlgItemTextA(dialog, editId, text);
}

bool IsChecked(HWND dialog, int checkId) {
  return SendMessageA(GetDlgItem(dialog, checkId), BM_GETCHECK, 0, 0) != 0;
}

ScreenRect ToScreenRect(const RECT& r) {
  ScreenRect s;
  s.left = r.left;
  s.top = r.top;
  s.right = r.right;
  s.bottom = r.bottom;
  return s;
}

// The rectangle the dialog is centred on: the host window's. Without one
// (no window, or a handle whose window is gone) an empty rectangle at the
// screen origin would put the caption above the screen, where it cannot be
// dragged; the work area of the monitor under the cursor stands in for it,
// or the primary monitor's.
RECT CentringArea() {
  RECT area = {0, 0, 0, 0};
  HWND host = reinterpret_cast<HWND>(g_host.MQ_GetWindowHandle());
  if (host != nullptr && GetWindowRect(host, &area)) return area;
  POINT cursor = {0, 0};
  if (!GetCursorPos(&cursor)) cursor.x = cursor.y = 0;
  MONITORINFO monitor;
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoA(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor)) return monitor.rcWork;
  area.left = area.top = area.right = area.bottom = 0;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

void CentreOnHostWindow(HWND dialog) {
  const RECT hostRect = CentringArea();
  RECT dialogRect = {0, 0, 0, 0};
  GetWindowRect(dialog, &dialogRect);
  ScreenPoint corner = CentredTopLeft(ToScreenRect(hostRect), ToScreenRect(dialogRect));
  SetWindowPos(dialog, HWND_TOP, corner.x, corner.y, 0, 0, SWP_NOSIZE);
}

INT_PTR OnInitDialog(HWND dialog, LPARAM request) {
  CentreOnHostWindow(dialog);
  g_moveDialog.request = reinterpret_cast<MoveRequest*>(request);
  g_moveDialog.openDialog = dialog;
  // The ranges come first: writing the texts below moves each spinner
  // through EN_UPDATE, and a position is kept only inside the range.
  for (const AxisControlIds& row : kAxisControls) {
    SendMessageA(GetDlgItem(dialog, row.spinner), UDM_SETRANGE32, kSpinnerMin, kSpinnerMax);
  }
  for (const AxisControlIds& row : kAxisControls) WriteEditCoordinate(dialog, row.edit, 0.0);
  for (const AxisControlIds& row : kAxisControls) {
    SendMessageA(GetDlgItem(dialog, row.check), BM_SETCHECK, BST_CHECKED, 0);
  }
  return TRUE;  // the platform puts the focus on the first tab stop
}

// A disabled edit is read like any other: switching an axis off keeps its
// coordinate in the request, only the flag says it is not applied.
INT_PTR OnOk(HWND dialog) {
  MoveRequest* request = g_moveDialog.request;
  if (request != nullptr) {
    request->moveX = IsChecked(dialog, kAxisControls[0].check) ? 1 : 0;
    request->moveY = IsChecked(dialog, kAxisControls[1].check) ? 1 : 0;
    request->moveZ = IsChecked(dialog, kAxisControls[2].check) ? 1 : 0;
    // Narrowing rounds to the nearest float; beyond the float range that is
    // an infinity of the value's sign.
    request->targetX = static_cast<float>(ReadEditCoordinate(dialog, kAxisControls[0].edit));
    request->targetY = static_cast<float>(ReadEditCoordinate(dialog, kAxisControls[1].edit));
    request->targetZ = static_cast<float>(ReadEditCoordinate(dialog, kAxisControls[2].edit));
  }
  EndDialog(dialog, IDOK);
  return TRUE;
}

bool IsAxisCheckBox(int id) {
  for (const AxisControlIds& row : kAxisControls) {
    if (row.check == id) return true;
  }
  return false;
}

// Only the edit follows the box: the spinner stays usable, so an axis that
// is off can still be set up before it is switched back on.
INT_PTR OnAxisCheckClicked(HWND dialog, HWND box) {
  int editId = PartnerControlId(ControlId(box));
  BOOL checked = SendMessageA(box, BM_GETCHECK, 0, 0) != 0;
  EnableWindow(GetDlgItem(dialog, editId), checked);
  return TRUE;
}

INT_PTR OnEditUpdate(HWND dialog, HWND edit) {
  if (g_moveDialog.suppressEditUpdate != 0) {
    // This text came from the spinner; it already stands where it should.
    g_moveDialog.suppressEditUpdate = 0;
    return FALSE;
  }
  int editId = ControlId(edit);
  int spinnerId = PartnerControlId(editId);
  if (spinnerId == kNoPartner) return FALSE;
  int32_t position = SpinnerPositionFromCoordinate(ReadEditCoordinate(dialog, editId));
  SendMessageA(GetDlgItem(dialog, spinnerId), UDM_SETPOS32, 0, position);
  return TRUE;
}

INT_PTR OnCommand(HWND dialog, int id, int code, HWND control) {
  if (id == IDC_MOVE_OK) return OnOk(dialog);
  if (id == IDC_MOVE_CANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  if (IsAxisCheckBox(id) && control != nullptr) return OnAxisCheckClicked(dialog, control);
  if (code == EN_UPDATE) return OnEditUpdate(dialog, control);
  return FALSE;
}

// Any scroll code, including the end of a press, rewrites the text; the
// text only ever shows the spinner's current position.
INT_PTR OnSpinnerMoved(HWND dialog, HWND spinner) {
  int editId = PartnerControlId(ControlId(spinner));
  if (editId == kNoPartner) return FALSE;
  int low = 0;
  int high = 0;
  SendMessageA(spinner, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  // A spinner that does not have the dialog's range yet has no coordinate.
  if (high != kSpinnerMax) return TRUE;
  g_moveDialog.suppressEditUpdate = 1;
  int32_t position = static_cast<int32_t>(SendMessageA(spinner, UDM_GETPOS32, 0, 0));
  float coordinate = CoordinateFromSpinnerPosition(position);
  WriteEditCoordinate(dialog, ControlId(GetDlgItem(dialog, editId)), coordinate);
  return TRUE;
}

}  // namespace

INT_PTR CALLBACK MoveRequestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(dialog, lParam);
    case WM_COMMAND:
      return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_VSCROLL:
      return OnSpinnerMoved(dialog, reinterpret_cast<HWND>(lParam));
    case WM_DESTROY:
      if (g_moveDialog.openDialog == dialog) g_moveDialog.openDialog = nullptr;
      return FALSE;
  }
  return FALSE;
}

INT_PTR ShowMoveRequestDialog(ModuleHandle module, WindowHandle owner, MoveRequest* request) {
  // The template's up-downs are created with the dialog, so their class must
  // be registered first.
  INITCOMMONCONTROLSEX controls;
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_UPDOWN_CLASS;
  InitCommonControlsEx(&controls);
  return DialogBoxParamA(reinterpret_cast<HINSTANCE>(module), MAKEINTRESOURCEA(IDD_MOVE_REQUEST),
                         UsableOwner(owner), MoveRequestDialogProc, reinterpret_cast<LPARAM>(request));
}

HWND UsableOwner(WindowHandle host) {
  HWND window = reinterpret_cast<HWND>(host);
  return IsWindow(window) ? window : nullptr;
}

bool BringOpenDialogForward() {
  HWND open = g_moveDialog.openDialog;
  if (open == nullptr) return false;
  SetForegroundWindow(open);
  return true;
}
