#include "tests/command/standin_client.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

template <typename F>
bool Find(HMODULE module, const char* name, F* function) {
  FARPROC address = GetProcAddress(module, name);
  // Copies the pointer's bytes, which avoids a cast between function pointer types. A missing
  // export leaves null in the client's field.
  memcpy(function, &address, sizeof *function);
  if (address == nullptr) ADD_FAILURE() << "the stand-in does not export " << name;
  return address != nullptr;
}

}  // namespace

bool LoadStandin(const std::string& path, StandinClient* client) {
  *client = StandinClient();
  client->path = path;
  client->module = LoadLibraryA(path.c_str());
  if (client->module == nullptr) {
    ADD_FAILURE() << "cannot load " << path;
    return false;
  }
  HMODULE m = client->module;
  bool found = Find(m, "StandinCreateDocument", &client->createDocument);
  // Find stands left of && so that it runs even after an earlier miss; one run then reports every
  // missing export.
  found = Find(m, "StandinDestroyDocument", &client->destroyDocument) && found;
  found = Find(m, "StandinAddObject", &client->addObject) && found;
  found = Find(m, "StandinSetCurrentObject", &client->setCurrentObject) && found;
  found = Find(m, "StandinSetWindowHandle", &client->setWindowHandle) && found;
  found = Find(m, "StandinReadPoints", &client->readPoints) && found;
  found = Find(m, "StandinHostCallCount", &client->hostCallCount) && found;
  found = Find(m, "StandinResetHostCalls", &client->resetHostCalls) && found;
  found = Find(m, "StandinSetReportedVertexCount", &client->setReportedVertexCount) && found;
  return found;
}

void ReleaseStandin(StandinClient* client) {
  if (client->module != nullptr) FreeLibrary(client->module);
  // The path outlives the reset, so the same build can be loaded again from it; the function
  // pointers go back to null because they may dangle once the module is unloaded.
  const std::string path = client->path;
  *client = StandinClient();
  client->path = path;
}

DocumentHandle MakeDocument(const StandinClient& standin, const std::vector<ObjectSetup>& objects,
                            int current) {
  DocumentHandle document = standin.createDocument();
  if (document == nullptr) {
    ADD_FAILURE() << "the stand-in cannot create a document";
    return nullptr;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    const ObjectSetup& o = objects[i];
    if (o.selected.size() != o.points.size()) {
      ADD_FAILURE() << "object " << i << ": one selection flag per point";
    }
    const int count = static_cast<int>(o.points.size());
    // Objects must get the indexes 0, 1, 2 in list order, since tests address them by position.
    // Any other answer destroys the document here, leaving the caller nothing to free.
    if (standin.addObject(document, o.points.data(), o.selected.data(), count) != static_cast<int>(i)) {
      ADD_FAILURE() << "the stand-in refused object " << i;
      standin.destroyDocument(document);
      return nullptr;
    }
  }
  standin.setCurrentObject(document, current);
  return document;
}

std::vector<VertexPoint> PointsOf(const StandinClient& standin, DocumentHandle document, int objectIndex) {
  // The first call passes no buffer and only asks for the count; zero or a negative answer gives
  // an empty vector.
  const int count = standin.readPoints(document, objectIndex, nullptr, 0);
  std::vector<VertexPoint> points(count > 0 ? static_cast<size_t>(count) : 0);
  if (count > 0) standin.readPoints(document, objectIndex, points.data(), count);
  return points;
}

unsigned HostCallCounts::Total() const {
  unsigned total = 0;
  for (unsigned c : count) total += c;
  return total;
}

HostCallCounts CountsOf(const StandinClient& standin) {
  HostCallCounts counts;
  for (int kind = 0; kind < kHostCallKindCount; ++kind) counts.count[kind] = standin.hostCallCount(kind);
  return counts;
}

VertexPoint Point(float x, float y, float z) {
  VertexPoint p;
  p.x = x;
  p.y = y;
  p.z = z;
  return p;
}

// Compares bytes, not values: 0.0f and -0.0f differ, while a NaN equals one with the same bits.
bool SameBits(const VertexPoint& a, const VertexPoint& b) { return memcmp(&a, &b, sizeof a) == 0; }
