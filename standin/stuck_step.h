#pragma once

// How long one step of driving the plug-in's windows may show no sign of
// life: a thread that starts, a window that appears, a sent message that is
// handled, a command that ends after its answer. Each takes milliseconds, a
// few hundred on a machine busy with other work; one that has not happened
// after this long will not happen: the thread or window is stuck, not slow.

#include <windows.h>

constexpr DWORD kNoSignOfLifeMs = 30000;
