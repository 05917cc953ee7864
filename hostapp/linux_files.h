#pragma once

// Files opened by their Linux names under Wine (Windows only), along the
// routes of hostapp/linux_name.h: every name reaches the file it names.

#include <windows.h>

#include <string>

// Opens what `name` names, absolute or relative to the current folder, for
// `access`: a file, a device, a FIFO or a folder; `*isFolder` says whether
// it is one. INVALID_HANDLE_VALUE, with `*error`, when there is none.
HANDLE OpenLinuxName(const std::string& name, DWORD access, bool* isFolder, DWORD* error);

// The Windows path that names `name`, for the calls that take no handle
// (loading a module, renaming). False when there is none: Wine reads every
// "\" in a path as a folder's end, so no path names a part that holds one.
bool WinePathOfLinuxName(const std::string& name, std::wstring* path, DWORD* error);
