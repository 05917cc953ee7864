#pragma once

#include "host/call_conventions.h"
#include "host/host_handles.h"
#include "host/vertex_point.h"

#include <stddef.h>

// The host's functions that the plug-in's logic calls. Every other host
// function is bound only to prove that the host is complete, so its slot
// holds an untyped address.
typedef WindowHandle(TARVOLIN_HOST_CALL* GetWindowHandleFunction)();
typedef int(TARVOLIN_HOST_CALL* GetCurrentObjectIndexFunction)(DocumentHandle document);
typedef ObjectHandle(TARVOLIN_HOST_CALL* GetObjectFunction)(DocumentHandle document, int objectIndex);
typedef int(TARVOLIN_HOST_CALL* GetVertexCountFunction)(ObjectHandle object);
typedef int(TARVOLIN_HOST_CALL* IsSelectVertexFunction)(DocumentHandle document, int objectIndex,
                                                        int vertexIndex);
typedef void(TARVOLIN_HOST_CALL* GetVertexArrayFunction)(ObjectHandle object, VertexPoint* points);
typedef void(TARVOLIN_HOST_CALL* SetVertexFunction)(ObjectHandle object, int vertexIndex,
                                                    const VertexPoint* point);
typedef void(TARVOLIN_HOST_CALL* UntypedHostFunction)();

// The scene family's names are pasted together from the family and the verb.
#define TARVOLIN_SCENE_FUNCTION(verb) MQ##Scene_##verb

// The names looked up when the host initialises the plug-in, in lookup order.
// SLOT(name, type) is the first lookup of a name and gives it a slot;
// REPEAT(name) looks a name up again into the slot it already has.
// clang-format off
#define TARVOLIN_HOST_LOOKUP_LIST(SLOT, REPEAT) \
  SLOT(MQ_GetWindowHandle, GetWindowHandleFunction) \
  SLOT(MQ_CreateObject, UntypedHostFunction) \
  SLOT(MQ_CreateMaterial, UntypedHostFunction) \
  SLOT(MQ_ShowFileDialog, UntypedHostFunction) \
  SLOT(MQ_ImportAxis, UntypedHostFunction) \
  SLOT(MQ_ExportAxis, UntypedHostFunction) \
  SLOT(MQ_LoadImage, UntypedHostFunction) \
  SLOT(MQ_GetSystemPath, UntypedHostFunction) \
  SLOT(MQ_RefreshView, UntypedHostFunction) \
  REPEAT(MQ_GetSystemPath) \
  SLOT(MQDoc_GetObjectCount, UntypedHostFunction) \
  SLOT(MQDoc_GetObject, GetObjectFunction) \
  SLOT(MQDoc_GetCurrentObjectIndex, GetCurrentObjectIndexFunction) \
  SLOT(MQDoc_SetCurrentObjectIndex, UntypedHostFunction) \
  SLOT(MQDoc_AddObject, UntypedHostFunction) \
  SLOT(MQDoc_DeleteObject, UntypedHostFunction) \
  SLOT(MQDoc_GetObjectIndex, UntypedHostFunction) \
  SLOT(MQDoc_GetMaterialCount, UntypedHostFunction) \
  SLOT(MQDoc_GetMaterial, UntypedHostFunction) \
  SLOT(MQDoc_GetCurrentMaterialIndex, UntypedHostFunction) \
  SLOT(MQDoc_SetCurrentMaterialIndex, UntypedHostFunction) \
  SLOT(MQDoc_AddMaterial, UntypedHostFunction) \
  SLOT(MQDoc_DeleteMaterial, UntypedHostFunction) \
  SLOT(MQDoc_Compact, UntypedHostFunction) \
  SLOT(MQDoc_ClearSelect, UntypedHostFunction) \
  SLOT(MQDoc_AddSelectVertex, UntypedHostFunction) \
  SLOT(MQDoc_DeleteSelectVertex, UntypedHostFunction) \
  SLOT(MQDoc_IsSelectVertex, IsSelectVertexFunction) \
  SLOT(MQDoc_AddSelectLine, UntypedHostFunction) \
  SLOT(MQDoc_DeleteSelectLine, UntypedHostFunction) \
  SLOT(MQDoc_IsSelectLine, UntypedHostFunction) \
  SLOT(MQDoc_AddSelectFace, UntypedHostFunction) \
  SLOT(MQDoc_DeleteSelectFace, UntypedHostFunction) \
  SLOT(MQDoc_IsSelectFace, UntypedHostFunction) \
  SLOT(MQDoc_AddSelectUVVertex, UntypedHostFunction) \
  SLOT(MQDoc_DeleteSelectUVVertex, UntypedHostFunction) \
  SLOT(MQDoc_IsSelectUVVertex, UntypedHostFunction) \
  SLOT(MQDoc_FindMappingFile, UntypedHostFunction) \
  SLOT(MQDoc_GetScene, UntypedHostFunction) \
  SLOT(TARVOLIN_SCENE_FUNCTION(InitSize), UntypedHostFunction) \
  SLOT(TARVOLIN_SCENE_FUNCTION(GetProjMatrix), UntypedHostFunction) \
  SLOT(TARVOLIN_SCENE_FUNCTION(GetViewMatrix), UntypedHostFunction) \
  SLOT(MQObj_Delete, UntypedHostFunction) \
  SLOT(MQObj_Clone, UntypedHostFunction) \
  SLOT(MQObj_Merge, UntypedHostFunction) \
  SLOT(MQObj_Freeze, UntypedHostFunction) \
  SLOT(MQObj_GetName, UntypedHostFunction) \
  SLOT(MQObj_GetVertexCount, GetVertexCountFunction) \
  SLOT(MQObj_GetVertex, UntypedHostFunction) \
  SLOT(MQObj_SetVertex, SetVertexFunction) \
  SLOT(MQObj_GetVertexArray, GetVertexArrayFunction) \
  SLOT(MQObj_GetFaceCount, UntypedHostFunction) \
  SLOT(MQObj_GetFacePointCount, UntypedHostFunction) \
  SLOT(MQObj_GetFacePointArray, UntypedHostFunction) \
  SLOT(MQObj_GetFaceCoordinateArray, UntypedHostFunction) \
  SLOT(MQObj_GetFaceMaterial, UntypedHostFunction) \
  SLOT(MQObj_SetName, UntypedHostFunction) \
  SLOT(MQObj_AddVertex, UntypedHostFunction) \
  SLOT(MQObj_DeleteVertex, UntypedHostFunction) \
  SLOT(MQObj_GetVertexRefCount, UntypedHostFunction) \
  SLOT(MQObj_GetVertexColor, UntypedHostFunction) \
  SLOT(MQObj_SetVertexColor, UntypedHostFunction) \
  SLOT(MQObj_GetVertexWeight, UntypedHostFunction) \
  SLOT(MQObj_SetVertexWeight, UntypedHostFunction) \
  SLOT(MQObj_CopyVertexAttribute, UntypedHostFunction) \
  SLOT(MQObj_AddFace, UntypedHostFunction) \
  SLOT(MQObj_DeleteFace, UntypedHostFunction) \
  SLOT(MQObj_InvertFace, UntypedHostFunction) \
  SLOT(MQObj_SetFaceMaterial, UntypedHostFunction) \
  SLOT(MQObj_SetFaceCoordinateArray, UntypedHostFunction) \
  SLOT(MQObj_GetFaceVertexColor, UntypedHostFunction) \
  SLOT(MQObj_SetFaceVertexColor, UntypedHostFunction) \
  SLOT(MQObj_OptimizeVertex, UntypedHostFunction) \
  SLOT(MQObj_Compact, UntypedHostFunction) \
  SLOT(MQObj_GetVisible, UntypedHostFunction) \
  SLOT(MQObj_SetVisible, UntypedHostFunction) \
  SLOT(MQObj_GetPatchType, UntypedHostFunction) \
  SLOT(MQObj_SetPatchType, UntypedHostFunction) \
  SLOT(MQObj_GetPatchSegment, UntypedHostFunction) \
  SLOT(MQObj_SetPatchSegment, UntypedHostFunction) \
  SLOT(MQObj_GetShading, UntypedHostFunction) \
  SLOT(MQObj_SetShading, UntypedHostFunction) \
  SLOT(MQObj_GetSmoothAngle, UntypedHostFunction) \
  SLOT(MQObj_SetSmoothAngle, UntypedHostFunction) \
  SLOT(MQObj_GetMirrorType, UntypedHostFunction) \
  SLOT(MQObj_SetMirrorType, UntypedHostFunction) \
  SLOT(MQObj_GetMirrorAxis, UntypedHostFunction) \
  SLOT(MQObj_SetMirrorAxis, UntypedHostFunction) \
  SLOT(MQObj_GetMirrorDistance, UntypedHostFunction) \
  SLOT(MQObj_SetMirrorDistance, UntypedHostFunction) \
  SLOT(MQObj_GetLatheType, UntypedHostFunction) \
  SLOT(MQObj_SetLatheType, UntypedHostFunction) \
  SLOT(MQObj_GetLatheAxis, UntypedHostFunction) \
  SLOT(MQObj_SetLatheAxis, UntypedHostFunction) \
  SLOT(MQObj_GetLatheSegment, UntypedHostFunction) \
  SLOT(MQObj_SetLatheSegment, UntypedHostFunction) \
  SLOT(MQMat_Delete, UntypedHostFunction) \
  SLOT(MQMat_GetIntValue, UntypedHostFunction) \
  SLOT(MQMat_GetFloatArray, UntypedHostFunction) \
  SLOT(MQMat_GetName, UntypedHostFunction) \
  SLOT(MQMat_GetColor, UntypedHostFunction) \
  SLOT(MQMat_GetAlpha, UntypedHostFunction) \
  SLOT(MQMat_GetDiffuse, UntypedHostFunction) \
  SLOT(MQMat_GetAmbient, UntypedHostFunction) \
  SLOT(MQMat_GetEmission, UntypedHostFunction) \
  SLOT(MQMat_GetSpecular, UntypedHostFunction) \
  SLOT(MQMat_GetPower, UntypedHostFunction) \
  SLOT(MQMat_GetTextureName, UntypedHostFunction) \
  SLOT(MQMat_GetAlphaName, UntypedHostFunction) \
  SLOT(MQMat_GetBumpName, UntypedHostFunction) \
  SLOT(MQMat_SetIntValue, UntypedHostFunction) \
  SLOT(MQMat_SetFloatArray, UntypedHostFunction) \
  SLOT(MQMat_SetName, UntypedHostFunction) \
  SLOT(MQMat_SetColor, UntypedHostFunction) \
  SLOT(MQMat_SetAlpha, UntypedHostFunction) \
  SLOT(MQMat_SetDiffuse, UntypedHostFunction) \
  SLOT(MQMat_SetAmbient, UntypedHostFunction) \
  SLOT(MQMat_SetEmission, UntypedHostFunction) \
  SLOT(MQMat_SetSpecular, UntypedHostFunction) \
  SLOT(MQMat_SetPower, UntypedHostFunction) \
  SLOT(MQMat_SetTextureName, UntypedHostFunction) \
  SLOT(MQMat_SetAlphaName, UntypedHostFunction) \
  SLOT(MQMat_SetBumpName, UntypedHostFunction)
// clang-format on

// One slot per distinct host function name, null until bound.
struct HostFunctionTable {
#define TARVOLIN_HOST_SLOT(name, type) type name;
#define TARVOLIN_HOST_REPEAT(name)
  TARVOLIN_HOST_LOOKUP_LIST(TARVOLIN_HOST_SLOT, TARVOLIN_HOST_REPEAT)
#undef TARVOLIN_HOST_SLOT
#undef TARVOLIN_HOST_REPEAT
};

// Module-wide: written only by host binding (and by tests standing in for
// it), read by every call into the host.
extern HostFunctionTable g_host;

struct HostLookupEntry {
  const char* name;
  size_t slotOffset;  // byte offset of the name's slot in HostFunctionTable
};

enum : size_t {
#define TARVOLIN_HOST_COUNT(...) +1
  kHostLookupCount = 0 TARVOLIN_HOST_LOOKUP_LIST(TARVOLIN_HOST_COUNT, TARVOLIN_HOST_COUNT),
  kHostSlotCount = sizeof(HostFunctionTable) / sizeof(UntypedHostFunction),
#undef TARVOLIN_HOST_COUNT
};

extern const HostLookupEntry kHostLookupList[kHostLookupCount];

// Stores an address found by name into the slot that the entry names.
void StoreHostFunction(HostFunctionTable& table, const HostLookupEntry& entry, void (*address)());
