#pragma once

// The stand-in host's own controls, exported beside the host functions: a
// test (or the host application built on this module) sets up a document
// and the main window that a plug-in then sees through the host functions,
// and reads the points back afterwards.

#include "host/host_handles.h"
#include "host/vertex_point.h"
#include "standin/host_calls.h"

#if defined(_WIN32)
#define STANDIN_CALL __cdecl
#if defined(STANDIN_HOST_BUILD)
#define STANDIN_API extern "C" __declspec(dllexport)
#else
#define STANDIN_API extern "C" __declspec(dllimport)
#endif
#else
#define STANDIN_CALL
#define STANDIN_API extern "C"
#endif

// A new empty document without a current object; null when memory runs out.
STANDIN_API DocumentHandle STANDIN_CALL StandinCreateDocument();
STANDIN_API void STANDIN_CALL StandinDestroyDocument(DocumentHandle document);

// Appends an object with copies of `count` points and selection flags
// (nonzero: selected; a null `selected` selects nothing). Its index, or -1
// when the arguments are unusable or memory runs out.
STANDIN_API int STANDIN_CALL StandinAddObject(DocumentHandle document, const VertexPoint* points,
                                              const unsigned char* selected, int count);

// Makes `objectIndex` the current object. Any value is kept as given, so that
// a plug-in can be shown a current index that names no object.
STANDIN_API void STANDIN_CALL StandinSetCurrentObject(DocumentHandle document, int objectIndex);

// The main window that MQ_GetWindowHandle answers, for every document.
STANDIN_API void STANDIN_CALL StandinSetWindowHandle(WindowHandle window);

// Copies up to `capacity` leading points of the object to `out`; the
// object's vertex count, or -1 when there is no such object.
STANDIN_API int STANDIN_CALL StandinReadPoints(DocumentHandle document, int objectIndex, VertexPoint* out,
                                               int capacity);

// Calls of that kind (a HostCallKind) since the module was loaded or the
// counts were last reset, whichever thread made them; 0 for a kind out of
// range.
STANDIN_API unsigned STANDIN_CALL StandinHostCallCount(int kind);
STANDIN_API void STANDIN_CALL StandinResetHostCalls();

// From now on MQObj_GetVertexCount answers `count` for that object, as a
// host with a far larger object would, without the memory such an object
// takes: the vertices beyond its real points answer unselected,
// MQObj_GetVertexArray still copies only the real points and MQObj_SetVertex
// ignores their indexes. A count not above the real one gives the real count
// back; an index that names no object changes nothing.
STANDIN_API void STANDIN_CALL StandinSetReportedVertexCount(DocumentHandle document, int objectIndex,
                                                            int count);

// From now on MQDoc_IsSelectVertex answers `answer` for that vertex (0: not
// selected), as a host that answers "selected" with another nonzero value
// than 1 would. Indexes that name no vertex change nothing.
STANDIN_API void STANDIN_CALL StandinSetSelectionAnswer(DocumentHandle document, int objectIndex,
                                                        int vertexIndex, int answer);
