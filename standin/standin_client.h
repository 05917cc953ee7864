#pragma once

// A stand-in host module as a program holds it (Windows only): loaded by
// path (one reference of the program's own), with its Standin API found by
// name, so that several builds, or the same build loaded again, can be told
// apart.

#include "host/host_functions.h"
#include "host/host_handles.h"
#include "host/vertex_point.h"
#include "standin/standin_api.h"

#include <windows.h>

#include <string.h>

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
  decltype(&StandinSetSelectionAnswer) setSelectionAnswer = nullptr;
  // Why the last LoadStandin failed, in one line.
  std::string failure;
};

// Loads the module and finds its API; false, with client->failure, when
// either fails.
bool LoadStandin(const std::string& path, StandinClient* client);
// Gives up the program's reference (the module may stay loaded for others).
void ReleaseStandin(StandinClient* client);

// Finds an export of the module as a function of type F; on a miss, null
// and the missing name appended to `missing`.
template <typename F>
bool FindExport(HMODULE module, const char* name, F* function, std::string* missing) {
  FARPROC address = GetProcAddress(module, name);
  memcpy(function, &address, sizeof *function);
  if (address == nullptr) *missing += (missing->empty() ? "" : ", ") + std::string(name);
  return address != nullptr;
}

// The host functions that the plug-in calls, as it gets them from the
// module.
struct StandinHostFunctions {
  GetWindowHandleFunction getWindowHandle = nullptr;
  GetCurrentObjectIndexFunction getCurrentObjectIndex = nullptr;
  GetObjectFunction getObject = nullptr;
  GetVertexCountFunction getVertexCount = nullptr;
  IsSelectVertexFunction isSelectVertex = nullptr;
  GetVertexArrayFunction getVertexArray = nullptr;
  SetVertexFunction setVertex = nullptr;
};
// False, with the missing names appended to `missing`, when one is not
// exported.
bool FindHostFunctions(HMODULE module, StandinHostFunctions* functions, std::string* missing);

// The object's points as the stand-in holds them now.
std::vector<VertexPoint> PointsOf(const StandinClient& standin, DocumentHandle document, int objectIndex);

// The stand-in's call counts, indexed by HostCallKind.
struct HostCallCounts {
  unsigned count[kHostCallKindCount] = {};
  unsigned operator[](HostCallKind kind) const { return count[kind]; }
  unsigned Total() const;
};
HostCallCounts CountsOf(const StandinClient& standin);
