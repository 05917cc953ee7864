/*
 * Answers the plug-in's host calls inside the same process by filling g_host with functions that
 * forward to the model. BindInProcessHost picks one of two instantiations of BoundFunctions, one
 * that records calls in the bound host's log and one that does not. The functions carry no context
 * of their own and find their host through g_bound, so one host is bound at a time and has to
 * outlive its binding.
 */
#include "standin/in_process_host.h"

#include "host/host_functions.h"
#include "standin/model_host_functions.h"

namespace {

// Borrowed, not owned; null while nothing is bound.
InProcessHost* g_bound = nullptr;

void Log(HostCallKind call, int objectIndex, int vertexIndex) {
  VertexPoint none;
  none.x = none.y = none.z = 0.0f;
  g_bound->log.push_back(HostCallRecord{call, objectIndex, vertexIndex, none});
}

// kLogged false: each function is the model's own, inlined.
template <bool kLogged>
struct BoundFunctions {
  static WindowHandle TARVOLIN_HOST_CALL GetWindowHandle() {
    if (kLogged) Log(kCallGetWindowHandle, -1, -1);
    return g_bound->window;
  }

  static int TARVOLIN_HOST_CALL GetCurrentObjectIndex(DocumentHandle document) {
    if (kLogged) Log(kCallGetCurrentObjectIndex, -1, -1);
    return ModelGetCurrentObjectIndex(document);
  }

  static ObjectHandle TARVOLIN_HOST_CALL GetObject(DocumentHandle document, int objectIndex) {
    if (kLogged) Log(kCallGetObject, objectIndex, -1);
    return ModelGetObject(document, objectIndex);
  }

  static int TARVOLIN_HOST_CALL GetVertexCount(ObjectHandle object) {
    if (kLogged) Log(kCallGetVertexCount, ObjectFromHandle(object)->index, -1);
    return ModelGetVertexCount(object);
  }

  static int TARVOLIN_HOST_CALL IsSelectVertex(DocumentHandle document, int objectIndex, int vertexIndex) {
    if (kLogged) {
      // With 3 stored vertices and a reported count of 1000, asking about all 1000 logs 3 entries,
      // though the model still answers every query.
      const ModelObject* object = ModelObjectAt(*DocumentFromHandle(document), objectIndex);
      if (object != nullptr && vertexIndex >= 0 && vertexIndex < object->count) {
        Log(kCallIsSelectVertex, objectIndex, vertexIndex);
      }
    }
    return ModelIsSelectVertex(document, objectIndex, vertexIndex);
  }

  static void TARVOLIN_HOST_CALL GetVertexArray(ObjectHandle object, VertexPoint* points) {
    if (kLogged) Log(kCallGetVertexArray, ObjectFromHandle(object)->index, -1);
    ModelGetVertexArray(object, points);
  }

  static void TARVOLIN_HOST_CALL SetVertex(ObjectHandle object, int vertexIndex, const VertexPoint* point) {
    if (kLogged) {
      // Copies the point into the log, so the record stays as written when the plug-in reuses its
      // buffer.
      g_bound->log.push_back(HostCallRecord{kCallSetVertex, ObjectFromHandle(object)->index, vertexIndex, *point});
    }
    ModelSetVertex(object, vertexIndex, point);
  }

  static void Bind() {
    g_host.MQ_GetWindowHandle = GetWindowHandle;
    g_host.MQDoc_GetCurrentObjectIndex = GetCurrentObjectIndex;
    g_host.MQDoc_GetObject = GetObject;
    g_host.MQObj_GetVertexCount = GetVertexCount;
    g_host.MQDoc_IsSelectVertex = IsSelectVertex;
    g_host.MQObj_GetVertexArray = GetVertexArray;
    g_host.MQObj_SetVertex = SetVertex;
  }
};

}  // namespace

void BindInProcessHost(InProcessHost& host, HostCallLogging logging) {
  // Set before the table is filled, because the bound functions dereference it. The host's log is
  // not emptied, so binding again appends to earlier entries.
  g_bound = &host;
  g_host = HostFunctionTable{};
  if (logging == kLogCalls) {
    BoundFunctions<true>::Bind();
  } else {
    BoundFunctions<false>::Bind();
  }
}

void UnbindInProcessHost() {
  // The table is cleared first, so it never offers a bound function while g_bound is null.
  g_host = HostFunctionTable{};
  g_bound = nullptr;
}

// Counts what was logged, so it gives 0 for a host bound only with kNoCallLog.
int CountCalls(const InProcessHost& host, HostCallKind call) {
  int n = 0;
  for (const HostCallRecord& r : host.log) n += r.call == call ? 1 : 0;
  return n;
}
