// The plug-in's command: the host calls MQModifyObject when the user picks
// the command from its menu.

#include "host/call_conventions.h"
#include "host/host_functions.h"
#include "host/plugin_interface.h"
#include "move/move_core.h"
#include "res/resource_ids.h"
#include "ui/move_dialog.h"

#include <windows.h>

#include <type_traits>

namespace {

// The only command the plug-in offers (the host's index of the command
// string).
const int kMoveCommandIndex = 0;

const int kWarningBufferSize = 128;
// An OK button and the warning icon.
const UINT kWarningStyle = MB_OK | MB_ICONEXCLAMATION;
static_assert(kWarningStyle == 0x30, "the warning box is OK with the exclamation icon");

void WarnNoVertexSelected() {
  char text[kWarningBufferSize];
  text[0] = '\0';
  LoadStringA(reinterpret_cast<HINSTANCE>(g_module), IDS_SELECT_VERTICES, text, kWarningBufferSize);
  // A host window that is gone would keep the box from showing at all.
  MessageBoxA(UsableOwner(g_host.MQ_GetWindowHandle()), text, "", kWarningStyle);
}

}  // namespace

TARVOLIN_EXPORT int TARVOLIN_EXPORT_CALL MQModifyObject(int index, DocumentHandle document) {
  if (index != kMoveCommandIndex) return 0;

  // Run again from inside the open dialog's loop: that dialog has the user's
  // attention and its own request to fill; this call leaves the document
  // alone, without as much as reading it, and shows nothing new.
  if (BringOpenDialogForward()) return 0;

  // No current object counts as no selection: the user gets the same advice.
  if (CountSelectedVertices(document, -1) < 1) {
    WarnNoVertexSelected();
    return 0;
  }

  // Written by the dialog on OK and read only then.
  MoveRequest request;
  if (ShowMoveRequestDialog(g_module, g_host.MQ_GetWindowHandle(), &request) != IDOK) return 0;
  return MoveObjectToTarget(document, request);
}

// As the hosts call it (host/plugin_interface.h).
static_assert(std::is_same<decltype(&MQModifyObject), ModifyObjectExport>::value, "MQModifyObject");
