// The host functions the stand-in exports, by the names of the plug-in's
// lookup list. The seven that the plug-in's logic calls count the call and
// answer from the model document (standin/model_host_functions.h); every
// other name gets a stub. Which names a module build really exports is
// decided by its generated .def file, so that builds lacking one name come
// from these same definitions.

#include "host/host_functions.h"
#include "standin/standin_api.h"
#include "standin/standin_state.h"

#include <type_traits>

extern "C" WindowHandle TARVOLIN_HOST_CALL MQ_GetWindowHandle() {
  ++g_hostCallCounts[kCallGetWindowHandle];
  return g_mainWindow;
}

extern "C" int TARVOLIN_HOST_CALL MQDoc_GetCurrentObjectIndex(DocumentHandle document) {
  ++g_hostCallCounts[kCallGetCurrentObjectIndex];
  return ModelGetCurrentObjectIndex(document);
}

extern "C" ObjectHandle TARVOLIN_HOST_CALL MQDoc_GetObject(DocumentHandle document, int objectIndex) {
  ++g_hostCallCounts[kCallGetObject];
  return ModelGetObject(document, objectIndex);
}

extern "C" int TARVOLIN_HOST_CALL MQObj_GetVertexCount(ObjectHandle object) {
  ++g_hostCallCounts[kCallGetVertexCount];
  return ModelGetVertexCount(object);
}

extern "C" int TARVOLIN_HOST_CALL MQDoc_IsSelectVertex(DocumentHandle document, int objectIndex,
                                                       int vertexIndex) {
  ++g_hostCallCounts[kCallIsSelectVertex];
  return ModelIsSelectVertex(document, objectIndex, vertexIndex);
}

extern "C" void TARVOLIN_HOST_CALL MQObj_GetVertexArray(ObjectHandle object, VertexPoint* points) {
  ++g_hostCallCounts[kCallGetVertexArray];
  ModelGetVertexArray(object, points);
}

extern "C" void TARVOLIN_HOST_CALL MQObj_SetVertex(ObjectHandle object, int vertexIndex,
                                                   const VertexPoint* point) {
  ++g_hostCallCounts[kCallSetVertex];
  ModelSetVertex(object, vertexIndex, point);
}

// A name whose slot is untyped gets a stub of its own (its own address, so
// that a test can tell the slots apart) that takes nothing and answers 0;
// a call to any of them still counts, as a call the plug-in should not make.
// A typed slot names one of the functions above, which must have exactly the
// slot's type; typing another slot fails here until the stand-in implements it.
#define STANDIN_FOR_UntypedHostFunction(name, type) \
  extern "C" int TARVOLIN_HOST_CALL name() {        \
    ++g_hostCallCounts[kCallOtherHostFunction];     \
    return 0;                                       \
  }
#define STANDIN_IMPLEMENTED(name, type) \
  static_assert(std::is_same<decltype(&name), type>::value, #name " must have the type of its slot");
#define STANDIN_FOR_GetWindowHandleFunction STANDIN_IMPLEMENTED
#define STANDIN_FOR_GetCurrentObjectIndexFunction STANDIN_IMPLEMENTED
#define STANDIN_FOR_GetObjectFunction STANDIN_IMPLEMENTED
#define STANDIN_FOR_GetVertexCountFunction STANDIN_IMPLEMENTED
#define STANDIN_FOR_IsSelectVertexFunction STANDIN_IMPLEMENTED
#define STANDIN_FOR_GetVertexArrayFunction STANDIN_IMPLEMENTED
#define STANDIN_FOR_SetVertexFunction STANDIN_IMPLEMENTED

#define STANDIN_SLOT(name, type) STANDIN_FOR_##type(name, type)
#define STANDIN_REPEAT(name)
TARVOLIN_HOST_LOOKUP_LIST(STANDIN_SLOT, STANDIN_REPEAT)
#undef STANDIN_SLOT
#undef STANDIN_REPEAT
