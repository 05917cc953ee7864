#pragma once

// An in-memory stand-in for the host's document, bound into g_host, with a
// log of every call the plug-in makes.

#include "host/host_functions.h"
#include "tests/support/vertex_bits.h"

#include <vector>

enum class HostCall {
  GetWindowHandle,
  GetCurrentObjectIndex,
  GetObject,
  GetVertexCount,
  IsSelectVertex,
  GetVertexArray,
  SetVertex,
};

struct HostCallRecord {
  HostCall call;
  int objectIndex;  // -1 where the call has none
  int vertexIndex;  // -1 where the call has none
  VertexPoint point;  // the point written, for SetVertex
};

struct FakeObject {
  std::vector<VertexPoint> points;
  std::vector<bool> selected;
  bool available = true;  // false: GetObject answers null
  // When >= 0, GetVertexCount reports this instead of points.size(); vertices
  // past the real ones read as unselected and are never stored.
  long long reportedCount = -1;
};

struct FakeDocument {
  std::vector<FakeObject> objects;
  int currentIndex = -1;
};

struct FakeHost {
  FakeDocument document;
  std::vector<HostCallRecord> log;
  WindowHandle window = nullptr;
};

// Binds the seven host functions that the plug-in calls to `host`; every
// other slot is cleared. DocumentHandle for the fake's document.
DocumentHandle InstallFakeHost(FakeHost& host);
void UninstallFakeHost();

int CountCalls(const FakeHost& host, HostCall call);
