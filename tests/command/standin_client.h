#pragma once

// A stand-in host module as a test holds it: loaded by path (one reference
// of the test's own), with its Standin API found by name, so that several
// builds, or the same build loaded again, can be told apart.

#include "host/host_handles.h"
#include "host/vertex_point.h"
#include "standin/standin_api.h"

#include <windows.h>

#include <string>
#include <vector>

struct StandinClient {
  std::string path;
  HMODULE module = nullptr;
  decltype(&StandinCreateDocument) createDocument = nullptr;
  decltype(&StandinDestroyDocument) destroyDocument = nullptr;
  decltype(&StandinAddObject) addObject = nullptr;
  decltype(&StandinSetCurrentObject) setCurrentObject = nullptr;
  decltype(&StandinSetWindowHandle) setWindowHandle = nullptr;
  decltype(&StandinReadPoints) readPoints = nullptr;
  decltype(&StandinHostCallCount) hostCallCount = nullptr;
  decltype(&StandinResetHostCalls) resetHostCalls = nullptr;
  decltype(&StandinSetReportedVertexCount) setReportedVertexCount = nullptr;
};

// Loads the module and finds its API; false (with a test failure) when
// either fails.
bool LoadStandin(const std::string& path, StandinClient* client);
// Gives up the test's reference (the module may stay loaded for others).
void ReleaseStandin(StandinClient* client);

// One object of a document, as the test sets it up.
struct ObjectSetup {
  std::vector<VertexPoint> points;
  std::vector<unsigned char> selected;  // one flag per point, nonzero: selected
};

// A new document holding the objects, with `current` as its current object
// index (kept as given, also when it names no object). Null, with a test
// failure, when the stand-in refuses.
DocumentHandle MakeDocument(const StandinClient& standin, const std::vector<ObjectSetup>& objects,
                            int current);

// The object's points as the stand-in holds them now.
std::vector<VertexPoint> PointsOf(const StandinClient& standin, DocumentHandle document, int objectIndex);

// The stand-in's call counts, indexed by HostCallKind.
struct HostCallCounts {
  unsigned count[kHostCallKindCount] = {};
  unsigned operator[](HostCallKind kind) const { return count[kind]; }
  unsigned Total() const;
};
HostCallCounts CountsOf(const StandinClient& standin);

VertexPoint Point(float x, float y, float z);
bool SameBits(const VertexPoint& a, const VertexPoint& b);
