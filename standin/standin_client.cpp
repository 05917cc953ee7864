#include "standin/standin_client.h"

// Overwrites the whole client first: release a module it still holds beforehand, and pass a path
// that is not client->path itself, which the reset empties.
bool LoadStandin(const std::string& path, StandinClient* client) {
  *client = StandinClient();
  client->path = path;
  client->module = LoadLibraryA(path.c_str());
  if (client->module == nullptr) {
    client->failure = "cannot load " + path;
    return false;
  }
  HMODULE m = client->module;
  std::string missing;
  bool found = FindExport(m, "StandinCreateDocument", &client->createDocument, &missing);
  // The lookup stands left of && so that it runs even after a miss, and the failure text can name
  // every missing export.
  found = FindExport(m, "StandinDestroyDocument", &client->destroyDocument, &missing) && found;
  found = FindExport(m, "StandinAddObject", &client->addObject, &missing) && found;
  found = FindExport(m, "StandinSetCurrentObject", &client->setCurrentObject, &missing) && found;
  found = FindExport(m, "StandinSetWindowHandle", &client->setWindowHandle, &missing) && found;
  found = FindExport(m, "StandinReadPoints", &client->readPoints, &missing) && found;
  found = FindExport(m, "StandinHostCallCount", &client->hostCallCount, &missing) && found;
  found = FindExport(m, "StandinResetHostCalls", &client->resetHostCalls, &missing) && found;
  found = FindExport(m, "StandinSetReportedVertexCount", &client->setReportedVertexCount, &missing) && found;
  found = FindExport(m, "StandinSetSelectionAnswer", &client->setSelectionAnswer, &missing) && found;
  // The module stays loaded after a missing export, so the caller still owes a ReleaseStandin.
  if (!found) client->failure = "the stand-in " + path + " does not export " + missing;
  return found;
}

void ReleaseStandin(StandinClient* client) {
  if (client->module != nullptr) FreeLibrary(client->module);
  // The path outlives the reset, so a released client still tells which module it held.
  const std::string path = client->path;
  *client = StandinClient();
  client->path = path;
}

bool FindHostFunctions(HMODULE module, StandinHostFunctions* f, std::string* missing) {
  *f = StandinHostFunctions();
  bool found = FindExport(module, "MQ_GetWindowHandle", &f->getWindowHandle, missing);
  found = FindExport(module, "MQDoc_GetCurrentObjectIndex", &f->getCurrentObjectIndex, missing) && found;
  found = FindExport(module, "MQDoc_GetObject", &f->getObject, missing) && found;
  found = FindExport(module, "MQObj_GetVertexCount", &f->getVertexCount, missing) && found;
  found = FindExport(module, "MQDoc_IsSelectVertex", &f->isSelectVertex, missing) && found;
  found = FindExport(module, "MQObj_GetVertexArray", &f->getVertexArray, missing) && found;
  found = FindExport(module, "MQObj_SetVertex", &f->setVertex, missing) && found;
  return found;
}

std::vector<VertexPoint> PointsOf(const StandinClient& standin, DocumentHandle document, int objectIndex) {
  // A capacity of 0 copies nothing and only asks for the count. The answer -1, for no such object,
  // must not reach the size_t cast, where it would become a huge size.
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
