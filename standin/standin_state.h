#pragma once

// What the stand-in's exports share: one main window serves every document,
// and the host calls are counted whatever the document.

#include "host/host_handles.h"
#include "standin/model_host_functions.h"

extern WindowHandle g_mainWindow;

// Indexed by HostCallKind (standin/host_calls.h).
extern unsigned g_hostCallCounts[];
