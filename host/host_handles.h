#pragma once

// Opaque handles owned by the host. The plug-in only hands them back to the
// host's functions and never keeps one beyond the call that received it.
struct OpaqueDocument;
struct OpaqueObject;
struct OpaqueWindow;
struct OpaqueModule;

using DocumentHandle = OpaqueDocument*;
using ObjectHandle = OpaqueObject*;
// The host's main window; an HWND on Windows.
using WindowHandle = OpaqueWindow*;
// The plug-in's own module as the host loaded it; an HINSTANCE on Windows.
using ModuleHandle = OpaqueModule*;
