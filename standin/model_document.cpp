/*
 * Keeps a document as a growing array of pointers to separately allocated objects, each owning its
 * points and selection answers. Memory comes from malloc, so no constructor runs and each field
 * has to be set by hand. Objects are appended and never removed singly, which keeps an object's
 * index equal to its array position; destroying the document frees them all. Accessors check
 * indexes against the stored count, not the reported one.
 */
#include "standin/model_document.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

ModelDocument* CreateModelDocument() {
  ModelDocument* document = static_cast<ModelDocument*>(malloc(sizeof(ModelDocument)));
  if (document == nullptr) return nullptr;
  document->objects = nullptr;
  document->objectCount = 0;
  document->objectCapacity = 0;
  document->currentIndex = -1;
  return document;
}

// Also takes a half-built object, since free accepts the null arrays.
static void DestroyModelObject(ModelObject* object) {
  free(object->points);
  free(object->selection);
  free(object);
}

void DestroyModelDocument(ModelDocument* document) {
  if (document == nullptr) return;
  for (int i = 0; i < document->objectCount; ++i) DestroyModelObject(document->objects[i]);
  free(document->objects);
  free(document);
}

// Room for one more object pointer; false when memory runs out (the
// document keeps its old array then).
static bool ReserveObjectSlot(ModelDocument& document) {
  if (document.objectCount < document.objectCapacity) return true;
  // Capacity goes 4, 8, 16, so the fifth object triggers the first regrowth. Only the pointer
  // array may move; the objects stay where they are.
  const int grown = document.objectCapacity == 0 ? 4 : document.objectCapacity * 2;
  if (grown <= document.objectCapacity || static_cast<size_t>(grown) > SIZE_MAX / sizeof(ModelObject*)) {
    return false;
  }
  void* objects = realloc(document.objects, static_cast<size_t>(grown) * sizeof(ModelObject*));
  if (objects == nullptr) return false;
  document.objects = static_cast<ModelObject**>(objects);
  document.objectCapacity = grown;
  return true;
}

int AddModelObject(ModelDocument& document, const VertexPoint* points, const unsigned char* selected,
                   int count) {
  if (count < 0 || (count > 0 && points == nullptr)) return -1;
  if (static_cast<size_t>(count) > SIZE_MAX / sizeof(VertexPoint)) return -1;
  if (static_cast<size_t>(count) > SIZE_MAX / sizeof(int)) return -1;
  // Reserved before the object is allocated, so that the append at the end cannot fail. A later
  // failure leaves at most unused capacity behind.
  if (!ReserveObjectSlot(document)) return -1;

  ModelObject* object = static_cast<ModelObject*>(malloc(sizeof(ModelObject)));
  if (object == nullptr) return -1;
  // Nulled before the allocations below, so that DestroyModelObject can clean up if either fails.
  // An object with no vertices keeps both null.
  object->points = nullptr;
  object->selection = nullptr;
  object->count = count;
  object->reportedCount = count;
  object->index = document.objectCount;
  object->withheld = false;
  if (count > 0) {
    const size_t n = static_cast<size_t>(count);
    object->points = static_cast<VertexPoint*>(malloc(n * sizeof(VertexPoint)));
    object->selection = static_cast<int*>(malloc(n * sizeof(int)));
    if (object->points == nullptr || object->selection == nullptr) {
      DestroyModelObject(object);
      return -1;
    }
    memcpy(object->points, points, n * sizeof(VertexPoint));
    // Flags 0, 5, 1 are stored as 0, 1, 1; SetModelSelectionAnswer is the way to store another
    // nonzero value.
    for (size_t i = 0; i < n; ++i) object->selection[i] = selected != nullptr && selected[i] != 0 ? 1 : 0;
  }

  document.objects[document.objectCount] = object;
  return document.objectCount++;
}

bool SetModelSelectionAnswer(ModelDocument& document, int objectIndex, int vertexIndex, int answer) {
  ModelObject* object = ModelObjectAt(document, objectIndex);
  if (object == nullptr || vertexIndex < 0 || vertexIndex >= object->count) return false;
  object->selection[vertexIndex] = answer;
  return true;
}

void SetModelReportedCount(ModelObject& object, int count) {
  // With 8 stored vertices, 1000 is reported as 1000, while 5 or a negative count is reported as
  // 8.
  object.reportedCount = count > object.count ? count : object.count;
}

void CopyModelPoints(const ModelObject& object, VertexPoint* out) {
  // An empty object has no point array, and memcpy must not be given a null pointer.
  if (object.count > 0) memcpy(out, object.points, static_cast<size_t>(object.count) * sizeof(VertexPoint));
}

void SetModelPoint(ModelObject& object, int vertexIndex, const VertexPoint& point) {
  if (vertexIndex < 0 || vertexIndex >= object.count) return;
  object.points[vertexIndex] = point;
}

int ReadModelPoints(const ModelDocument& document, int objectIndex, VertexPoint* out, int capacity) {
  const ModelObject* object = ModelObjectAt(document, objectIndex);
  if (object == nullptr) return -1;
  // With 8 points and a capacity of 3, copies 3 and returns 8, which tells the caller that more
  // exist. A capacity of 0 or less copies nothing, so out may then be null.
  const int n = capacity < object->count ? capacity : object->count;
  if (n > 0) memcpy(out, object->points, static_cast<size_t>(n) * sizeof(VertexPoint));
  return object->count;
}
