#pragma once

// The seven host functions that the plug-in calls, answered from the model
// document: the one implementation behind the stand-in module's exports and
// the in-process host. The handles a plug-in sees are the model's own
// records. Inline, so that each binding adds only what it keeps (a count, a
// log entry) to what the model does.

#include "host/host_handles.h"
#include "host/vertex_point.h"
#include "standin/model_document.h"

inline ModelDocument* DocumentFromHandle(DocumentHandle document) {
  return reinterpret_cast<ModelDocument*>(document);
}
inline DocumentHandle HandleFromDocument(ModelDocument* document) {
  return reinterpret_cast<DocumentHandle>(document);
}
inline ModelObject* ObjectFromHandle(ObjectHandle object) { return reinterpret_cast<ModelObject*>(object); }
inline ObjectHandle HandleFromObject(ModelObject* object) { return reinterpret_cast<ObjectHandle>(object); }

inline int ModelGetCurrentObjectIndex(DocumentHandle document) {
  return DocumentFromHandle(document)->currentIndex;
}

// Null for an index that names no object, and for a withheld one.
inline ObjectHandle ModelGetObject(DocumentHandle document, int objectIndex) {
  ModelObject* object = ModelObjectAt(*DocumentFromHandle(document), objectIndex);
  return object != nullptr && !object->withheld ? HandleFromObject(object) : nullptr;
}

inline int ModelGetVertexCount(ObjectHandle object) { return ObjectFromHandle(object)->reportedCount; }

inline int ModelIsSelectVertex(DocumentHandle document, int objectIndex, int vertexIndex) {
  return ModelSelectionAnswer(*DocumentFromHandle(document), objectIndex, vertexIndex);
}

// Copies the stored points only, also when more are reported.
inline void ModelGetVertexArray(ObjectHandle object, VertexPoint* points) {
  CopyModelPoints(*ObjectFromHandle(object), points);
}

inline void ModelSetVertex(ObjectHandle object, int vertexIndex, const VertexPoint* point) {
  SetModelPoint(*ObjectFromHandle(object), vertexIndex, *point);
}
