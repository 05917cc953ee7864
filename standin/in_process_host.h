#pragma once

// The stand-in document as the host of plug-in code linked into the same
// program (the unit tests and the benchmark): the seven host functions that
// the plug-in calls, bound into g_host as host binding would bind them, and
// answered from model documents (standin/model_host_functions.h), with a
// log of every call where a test needs one.

#include "host/host_handles.h"
#include "host/vertex_point.h"
#include "standin/host_calls.h"

#include <vector>

struct HostCallRecord {
  HostCallKind call;
  int objectIndex;    // -1 where the call has none
  int vertexIndex;    // -1 where the call has none
  VertexPoint point;  // the point written, for kCallSetVertex
};

struct InProcessHost {
  WindowHandle window = nullptr;  // what MQ_GetWindowHandle answers
  // Every call in order while bound with kLogCalls. Selection queries past
  // an object's stored vertices are not logged, so that a huge reported
  // count does not make the log enormous.
  std::vector<HostCallRecord> log;
};

enum HostCallLogging { kLogCalls, kNoCallLog };

// Binds the seven host functions to `host`; every other slot is cleared.
// kNoCallLog binds functions that do what the model does and nothing more,
// for measuring the plug-in against a host as cheap as one can be.
void BindInProcessHost(InProcessHost& host, HostCallLogging logging);
void UnbindInProcessHost();

int CountCalls(const InProcessHost& host, HostCallKind call);
