#pragma once

#include <stdint.h>

#include <initializer_list>

// The result of calling a function with 32-bit argument words, and how many
// bytes of those arguments were still on the stack when it returned: all of
// them for a function that leaves them to its caller (__cdecl, as the host
// calls the plug-in's exports), none for one that pops them itself
// (__stdcall, as the plug-in calls the host). A function with the wrong
// convention leaves its caller's stack off by that many bytes.
struct WordCall {
  uint32_t result;  // EAX
  uint32_t argumentBytesLeft;
};

WordCall CallWithWords(const void* function, std::initializer_list<uint32_t> words);
