#include "standin/standin_api.h"

#include "standin/standin_state.h"

WindowHandle g_mainWindow = nullptr;
unsigned g_hostCallCounts[kHostCallKindCount];
ReportedVertexCount g_reportedVertexCount;

DocumentHandle STANDIN_CALL StandinCreateDocument() { return HandleFromDocument(CreateModelDocument()); }

void STANDIN_CALL StandinDestroyDocument(DocumentHandle document) {
  // Once freed, the objects' memory may be reused for another document's.
  if (g_reportedVertexCount.document == DocumentFromHandle(document)) {
    g_reportedVertexCount = ReportedVertexCount();
  }
  DestroyModelDocument(DocumentFromHandle(document));
}

int STANDIN_CALL StandinAddObject(DocumentHandle document, const VertexPoint* points,
                                  const unsigned char* selected, int count) {
  return AddModelObject(*DocumentFromHandle(document), points, selected, count);
}

void STANDIN_CALL StandinSetCurrentObject(DocumentHandle document, int objectIndex) {
  DocumentFromHandle(document)->currentIndex = objectIndex;
}

void STANDIN_CALL StandinSetWindowHandle(WindowHandle window) { g_mainWindow = window; }

int STANDIN_CALL StandinReadPoints(DocumentHandle document, int objectIndex, VertexPoint* out, int capacity) {
  return ReadModelPoints(*DocumentFromHandle(document), objectIndex, out, capacity);
}

unsigned STANDIN_CALL StandinHostCallCount(int kind) {
  return kind >= 0 && kind < kHostCallKindCount ? g_hostCallCounts[kind] : 0;
}

void STANDIN_CALL StandinResetHostCalls() {
  for (unsigned& count : g_hostCallCounts) count = 0;
}

void STANDIN_CALL StandinSetReportedVertexCount(DocumentHandle document, int objectIndex, int count) {
  const ModelDocument* model = DocumentFromHandle(document);
  const ModelObject* object = ModelObjectAt(*model, objectIndex);
  if (object == nullptr || count <= object->count) {
    g_reportedVertexCount = ReportedVertexCount();
    return;
  }
  g_reportedVertexCount = ReportedVertexCount{model, object, count};
}
