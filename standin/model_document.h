#pragma once

#include "host/vertex_point.h"

// The stand-in host's open document: objects made of vertex positions with a
// per-vertex selection, and which object is current. Plain records and
// functions without any Windows call, so that the stand-in module, the host
// application, the unit tests and the benchmark share them, natively and
// under Wine.

struct ModelObject {
  VertexPoint* points;  // count positions, vertex index order
  // count answers to "is this vertex selected?", nonzero: selected. A real
  // host may answer any nonzero value, so a test can set others than 1.
  int* selection;
  int count;
  // What the object's vertex count is answered as: count, or more, as a host
  // with a far larger object would answer without the memory it takes. The
  // vertices past count are unselected and never stored.
  int reportedCount;
  int index;          // the object's place in its document
  bool withheld;      // the host answers no object for its index
};

struct ModelDocument {
  // Each object is allocated on its own, so that an object handle given to a
  // plug-in stays valid while objects are added.
  ModelObject** objects;
  int objectCount;
  int objectCapacity;
  int currentIndex;  // negative: there is no current object
};

// An empty document without a current object; null when memory runs out.
ModelDocument* CreateModelDocument();
// Frees a document and every object in it; null is allowed.
void DestroyModelDocument(ModelDocument* document);

// Appends an object holding copies of `count` points and, when `selected` is
// not null, of `count` selection flags (nonzero: selected, answered as 1;
// null: nothing selected). The new object's index, or -1 when count is
// negative, points is null with count > 0, or memory runs out; nothing is
// added then.
int AddModelObject(ModelDocument& document, const VertexPoint* points, const unsigned char* selected,
                   int count);

// The object at `index`, or null when there is none.
inline ModelObject* ModelObjectAt(const ModelDocument& document, int index) {
  if (index < 0 || index >= document.objectCount) return nullptr;
  return document.objects[index];
}

// The answer to whether vertex `vertexIndex` of object `objectIndex` is
// selected; 0 for indexes that name no stored vertex.
inline int ModelSelectionAnswer(const ModelDocument& document, int objectIndex, int vertexIndex) {
  const ModelObject* object = ModelObjectAt(document, objectIndex);
  if (object == nullptr || vertexIndex < 0 || vertexIndex >= object->count) return 0;
  return object->selection[vertexIndex];
}

// From now on that vertex's selection is answered as `answer` (0: not
// selected). False, changing nothing, when the indexes name no stored vertex.
bool SetModelSelectionAnswer(ModelDocument& document, int objectIndex, int vertexIndex, int answer);

// The object's vertex count is answered as `count` from now on; a count not
// above the real one gives the real count back.
void SetModelReportedCount(ModelObject& object, int count);

// Copies all of the object's points to `out`, which holds at least count.
void CopyModelPoints(const ModelObject& object, VertexPoint* out);

// Replaces one point; an index that names no stored vertex changes nothing.
void SetModelPoint(ModelObject& object, int vertexIndex, const VertexPoint& point);

// Copies up to `capacity` leading points of object `objectIndex` to `out`.
// The object's vertex count (which may exceed capacity), or -1 when there is
// no such object.
int ReadModelPoints(const ModelDocument& document, int objectIndex, VertexPoint* out, int capacity);
