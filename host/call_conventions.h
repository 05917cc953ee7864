#pragma once

// How the host calls the plug-in's exports, and how the plug-in calls the
// host's functions. Each is decided here and nowhere else.
//
// 32-bit Windows has several conventions and the host's interface names
// them: the exports leave their arguments to the caller, the host's
// functions pop their own. x86-64 has one calling convention, for Windows
// and for the native test builds alike, so there both macros are empty.
#if defined(_WIN32) && !defined(_WIN64)
#define TARVOLIN_EXPORT_CALL __cdecl
#define TARVOLIN_HOST_CALL __stdcall
#else
#define TARVOLIN_EXPORT_CALL
#define TARVOLIN_HOST_CALL
#endif

#if defined(_WIN32)
#define TARVOLIN_EXPORT extern "C" __declspec(dllexport)
#else
#define TARVOLIN_EXPORT extern "C"
#endif
