/*
 * Each fake function casts its handle back to the object behind it, records the call in the
 * installed host's log and answers from that host's document. All of them reach the host through
 * one global pointer, so InstallFakeHost must run before any is called, and the FakeHost must
 * outlive their use. Only one host can be installed at a time; a second install replaces the
 * first.
 */
#include "tests/support/fake_host.h"

#include <string.h>

namespace {

FakeHost* g_fake = nullptr;

FakeObject* ObjectAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= g_fake->document.objects.size()) return nullptr;
  return &g_fake->document.objects[static_cast<size_t>(index)];
}

// A handle is the address of an element in document.objects, so its index is the distance from the
// first element. Adding or removing objects while a handle is held can move the elements and leave
// the handle dangling.
int IndexOf(ObjectHandle object) {
  FakeObject* o = reinterpret_cast<FakeObject*>(object);
  return static_cast<int>(o - g_fake->document.objects.data());
}

void Log(HostCall call, int objectIndex, int vertexIndex, VertexPoint point = Point(0, 0, 0)) {
  g_fake->log.push_back(HostCallRecord{call, objectIndex, vertexIndex, point});
}

WindowHandle TARVOLIN_HOST_CALL FakeGetWindowHandle() {
  Log(HostCall::GetWindowHandle, -1, -1);
  return g_fake->window;
}

int TARVOLIN_HOST_CALL FakeGetCurrentObjectIndex(DocumentHandle) {
  Log(HostCall::GetCurrentObjectIndex, -1, -1);
  return g_fake->document.currentIndex;
}

ObjectHandle TARVOLIN_HOST_CALL FakeGetObject(DocumentHandle, int objectIndex) {
  Log(HostCall::GetObject, objectIndex, -1);
  FakeObject* o = ObjectAt(objectIndex);
  if (o == nullptr || !o->available) return nullptr;
  return reinterpret_cast<ObjectHandle>(o);
}

int TARVOLIN_HOST_CALL FakeGetVertexCount(ObjectHandle object) {
  Log(HostCall::GetVertexCount, IndexOf(object), -1);
  FakeObject* o = reinterpret_cast<FakeObject*>(object);
  // Zero counts as an override too: with three points, a reportedCount of 0 answers 0, and -1
  // answers 3.
  if (o->reportedCount >= 0) return static_cast<int>(o->reportedCount);
  return static_cast<int>(o->points.size());
}

int TARVOLIN_HOST_CALL FakeIsSelectVertex(DocumentHandle, int objectIndex, int vertexIndex) {
  // A huge reported count would make the log enormous; only real vertices are logged.
  FakeObject* o = ObjectAt(objectIndex);
  if (o == nullptr || vertexIndex < 0) return 0;
  if (static_cast<size_t>(vertexIndex) >= o->selected.size()) return 0;
  Log(HostCall::IsSelectVertex, objectIndex, vertexIndex);
  return o->selected[static_cast<size_t>(vertexIndex)] ? 1 : 0;
}

void TARVOLIN_HOST_CALL FakeGetVertexArray(ObjectHandle object, VertexPoint* points) {
  Log(HostCall::GetVertexArray, IndexOf(object), -1);
  FakeObject* o = reinterpret_cast<FakeObject*>(object);
  // Copies the real points whatever count was reported: with 3 points and a reportedCount of 5,
  // the last two entries of the caller's buffer stay as they were.
  if (!o->points.empty()) memcpy(points, o->points.data(), o->points.size() * sizeof(VertexPoint));
}

void TARVOLIN_HOST_CALL FakeSetVertex(ObjectHandle object, int vertexIndex, const VertexPoint* point) {
  Log(HostCall::SetVertex, IndexOf(object), vertexIndex, *point);
  FakeObject* o = reinterpret_cast<FakeObject*>(object);
  // An index out of range is logged above but stores nothing, so a test can still see the attempt.
  if (vertexIndex >= 0 && static_cast<size_t>(vertexIndex) < o->points.size()) {
    o->points[static_cast<size_t>(vertexIndex)] = *point;
  }
}

}  // namespace

DocumentHandle InstallFakeHost(FakeHost& host) {
  g_fake = &host;
  g_host = HostFunctionTable{};
  g_host.MQ_GetWindowHandle = FakeGetWindowHandle;
  g_host.MQDoc_GetCurrentObjectIndex = FakeGetCurrentObjectIndex;
  g_host.MQDoc_GetObject = FakeGetObject;
  g_host.MQObj_GetVertexCount = FakeGetVertexCount;
  g_host.MQDoc_IsSelectVertex = FakeIsSelectVertex;
  g_host.MQObj_GetVertexArray = FakeGetVertexArray;
  g_host.MQObj_SetVertex = FakeSetVertex;
  return reinterpret_cast<DocumentHandle>(&host.document);
}

void UninstallFakeHost() {
  g_host = HostFunctionTable{};
  g_fake = nullptr;
}

int CountCalls(const FakeHost& host, HostCall call) {
  int n = 0;
  for (const HostCallRecord& r : host.log) n += r.call == call ? 1 : 0;
  return n;
}
