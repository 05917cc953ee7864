#include "standin/standin_api.h"

#include "standin/standin_state.h"

WindowHandle g_mainWindow = nullptr;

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
