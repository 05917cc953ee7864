#pragma once

#include "host/vertex_point.h"

// The stand-in host's open document: objects made of vertex positions with a
// per-vertex selection, and which object is current. Plain records and
// functions without any Windows call, so that the host application built on
// this module later shares them and they are tested natively too.

struct ModelObject {
  VertexPoint* points;      // count positions, vertex index order
  unsigned char* selected;  // count flags; nonzero: the vertex is selected
  int count;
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
// not null, of `count` selection flags (null: nothing selected). The new
// object's index, or -1 when count is negative, points is null with count > 0,
// or memory runs out; nothing is added then.
int AddModelObject(ModelDocument& document, const VertexPoint* points, const unsigned char* selected,
                   int count);

// The object at `index`, or null when there is none.
ModelObject* ModelObjectAt(const ModelDocument& document, int index);

// Whether vertex `vertexIndex` of object `objectIndex` is selected; false for
// indexes that name no vertex.
bool IsModelVertexSelected(const ModelDocument& document, int objectIndex, int vertexIndex);

// Copies all of the object's points to `out`, which holds at least count.
void CopyModelPoints(const ModelObject& object, VertexPoint* out);

// Replaces one point; an index that names no vertex changes nothing.
void SetModelPoint(ModelObject& object, int vertexIndex, const VertexPoint& point);

// Copies up to `capacity` leading points of object `objectIndex` to `out`.
// The object's vertex count (which may exceed capacity), or -1 when there is
// no such object.
int ReadModelPoints(const ModelDocument& document, int objectIndex, VertexPoint* out, int capacity);
