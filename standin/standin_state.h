#pragma once

// What the stand-in's exports share: the handles a plug-in sees are the
// model's own records, and one main window serves every document.

#include "host/host_handles.h"
#include "standin/model_document.h"

extern WindowHandle g_mainWindow;

// Indexed by HostCallKind (standin_api.h).
extern unsigned g_hostCallCounts[];

// The one object whose vertex count is reported larger than its points, if
// any (StandinSetReportedVertexCount).
struct ReportedVertexCount {
  const ModelDocument* document;
  const ModelObject* object;
  int count;
};
extern ReportedVertexCount g_reportedVertexCount;

inline ModelDocument* DocumentFromHandle(DocumentHandle document) {
  return reinterpret_cast<ModelDocument*>(document);
}
inline DocumentHandle HandleFromDocument(ModelDocument* document) {
  return reinterpret_cast<DocumentHandle>(document);
}
inline ModelObject* ObjectFromHandle(ObjectHandle object) { return reinterpret_cast<ModelObject*>(object); }
inline ObjectHandle HandleFromObject(ModelObject* object) { return reinterpret_cast<ObjectHandle>(object); }
