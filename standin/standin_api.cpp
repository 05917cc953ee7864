/*
 * Sets up model documents and reads them back through handles that are the ModelDocument pointers
 * themselves, and holds the main window and call counts that all documents share. A handle is
 * converted without a check, so it must come from StandinCreateDocument and not be used after
 * StandinDestroyDocument.
 */
#include "standin/standin_api.h"

#include "standin/standin_state.h"

WindowHandle g_mainWindow = nullptr;
unsigned g_hostCallCounts[kHostCallKindCount];

DocumentHandle STANDIN_CALL StandinCreateDocument() { return HandleFromDocument(CreateModelDocument()); }

void STANDIN_CALL StandinDestroyDocument(DocumentHandle document) {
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
  // The kind arrives as a plain int, so both ends are checked before it becomes an index: -1 and
  // kHostCallKindCount both give 0.
  return kind >= 0 && kind < kHostCallKindCount ? g_hostCallCounts[kind] : 0;
}

void STANDIN_CALL StandinResetHostCalls() {
  // This loop needs the array's size, which the definition above supplies; the extern declaration
  // in standin_state.h leaves it open.
  for (unsigned& count : g_hostCallCounts) count = 0;
}

void STANDIN_CALL StandinSetReportedVertexCount(DocumentHandle document, int objectIndex, int count) {
  ModelObject* object = ModelObjectAt(*DocumentFromHandle(document), objectIndex);
  if (object != nullptr) SetModelReportedCount(*object, count);
}

void STANDIN_CALL StandinSetSelectionAnswer(DocumentHandle document, int objectIndex, int vertexIndex,
                                            int answer) {
  SetModelSelectionAnswer(*DocumentFromHandle(document), objectIndex, vertexIndex, answer);
}
