#pragma once

// How the host calls the plug-in's exports, and how the plug-in calls the
// host's functions. Each is decided here and nowhere else.
#if defined(_WIN32)
#define TARVOLIN_EXPORT_CALL __cdecl
#define TARVOLIN_HOST_CALL __stdcall
#else
// Native builds exist only to run the portable code's tests; x86-64 has one
// calling convention.
#define TARVOLIN_EXPORT_CALL
#define TARVOLIN_HOST_CALL
#endif

#if defined(_WIN32)
#define TARVOLIN_EXPORT extern "C" __declspec(dllexport)
#else
#define TARVOLIN_EXPORT extern "C"
#endif
