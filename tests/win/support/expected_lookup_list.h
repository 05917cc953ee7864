#pragma once

// The names the plug-in must look up when the host initialises it, in the
// order fixed by the host interface: 123 lookups of 122 distinct names,
// MQ_GetSystemPath twice. Written out here on its own, not taken from
// host/host_functions.h, so that a slip in the plug-in's list shows.
// clang-format off
inline constexpr const char* kExpectedLookupList[] = {
  // 10 application functions
  "MQ_GetWindowHandle", "MQ_CreateObject", "MQ_CreateMaterial", "MQ_ShowFileDialog", "MQ_ImportAxis",
  "MQ_ExportAxis", "MQ_LoadImage", "MQ_GetSystemPath", "MQ_RefreshView", "MQ_GetSystemPath",
  // 29 document functions
  "MQDoc_GetObjectCount", "MQDoc_GetObject", "MQDoc_GetCurrentObjectIndex", "MQDoc_SetCurrentObjectIndex",
  "MQDoc_AddObject", "MQDoc_DeleteObject", "MQDoc_GetObjectIndex", "MQDoc_GetMaterialCount",
  "MQDoc_GetMaterial", "MQDoc_GetCurrentMaterialIndex", "MQDoc_SetCurrentMaterialIndex", "MQDoc_AddMaterial",
  "MQDoc_DeleteMaterial", "MQDoc_Compact", "MQDoc_ClearSelect", "MQDoc_AddSelectVertex",
  "MQDoc_DeleteSelectVertex", "MQDoc_IsSelectVertex", "MQDoc_AddSelectLine", "MQDoc_DeleteSelectLine",
  "MQDoc_IsSelectLine", "MQDoc_AddSelectFace", "MQDoc_DeleteSelectFace", "MQDoc_IsSelectFace",
  "MQDoc_AddSelectUVVertex", "MQDoc_DeleteSelectUVVertex", "MQDoc_IsSelectUVVertex", "MQDoc_FindMappingFile",
  "MQDoc_GetScene",
  // 3 scene functions
  "MQScene_InitSize", "MQScene_GetProjMatrix", "MQScene_GetViewMatrix",
  // 54 object functions
  "MQObj_Delete", "MQObj_Clone", "MQObj_Merge", "MQObj_Freeze", "MQObj_GetName", "MQObj_GetVertexCount",
  "MQObj_GetVertex", "MQObj_SetVertex", "MQObj_GetVertexArray", "MQObj_GetFaceCount",
  "MQObj_GetFacePointCount", "MQObj_GetFacePointArray", "MQObj_GetFaceCoordinateArray",
  "MQObj_GetFaceMaterial", "MQObj_SetName", "MQObj_AddVertex", "MQObj_DeleteVertex",
  "MQObj_GetVertexRefCount", "MQObj_GetVertexColor", "MQObj_SetVertexColor", "MQObj_GetVertexWeight",
  "MQObj_SetVertexWeight", "MQObj_CopyVertexAttribute", "MQObj_AddFace", "MQObj_DeleteFace",
  "MQObj_InvertFace", "MQObj_SetFaceMaterial", "MQObj_SetFaceCoordinateArray", "MQObj_GetFaceVertexColor",
  "MQObj_SetFaceVertexColor", "MQObj_OptimizeVertex", "MQObj_Compact", "MQObj_GetVisible",
  "MQObj_SetVisible", "MQObj_GetPatchType", "MQObj_SetPatchType", "MQObj_GetPatchSegment",
  "MQObj_SetPatchSegment", "MQObj_GetShading", "MQObj_SetShading", "MQObj_GetSmoothAngle",
  "MQObj_SetSmoothAngle", "MQObj_GetMirrorType", "MQObj_SetMirrorType", "MQObj_GetMirrorAxis",
  "MQObj_SetMirrorAxis", "MQObj_GetMirrorDistance", "MQObj_SetMirrorDistance", "MQObj_GetLatheType",
  "MQObj_SetLatheType", "MQObj_GetLatheAxis", "MQObj_SetLatheAxis", "MQObj_GetLatheSegment",
  "MQObj_SetLatheSegment",
  // 27 material functions
  "MQMat_Delete", "MQMat_GetIntValue", "MQMat_GetFloatArray", "MQMat_GetName", "MQMat_GetColor",
  "MQMat_GetAlpha", "MQMat_GetDiffuse", "MQMat_GetAmbient", "MQMat_GetEmission", "MQMat_GetSpecular",
  "MQMat_GetPower", "MQMat_GetTextureName", "MQMat_GetAlphaName", "MQMat_GetBumpName",
  "MQMat_SetIntValue", "MQMat_SetFloatArray", "MQMat_SetName", "MQMat_SetColor", "MQMat_SetAlpha",
  "MQMat_SetDiffuse", "MQMat_SetAmbient", "MQMat_SetEmission", "MQMat_SetSpecular", "MQMat_SetPower",
  "MQMat_SetTextureName", "MQMat_SetAlphaName", "MQMat_SetBumpName",
};
// clang-format on

inline constexpr size_t kExpectedLookupCount = sizeof kExpectedLookupList / sizeof kExpectedLookupList[0];
