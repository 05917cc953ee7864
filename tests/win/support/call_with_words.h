#pragma once

#include <stddef.h>
#include <stdint.h>

#include <initializer_list>

// One argument as a function receives it: a pointer-wide word (32 bits on
// i686, 64 on x86-64). An int or a handle is passed as one word.
typedef uintptr_t ArgumentWord;

inline ArgumentWord Word(const void* p) { return reinterpret_cast<ArgumentWord>(p); }

// The result of calling a function with argument words, and how many bytes
// of the argument space the caller set up were still on the stack when it
// returned: all of them for a function that leaves them to its caller, none
// for one that pops them itself. A function with the wrong convention leaves
// its caller's stack off by that many bytes.
struct WordCall {
  // EAX, or RAX on x86-64. A function that returns an int sets only the low
  // 32 bits: read it through static_cast<int> or static_cast<uint32_t>.
  uintptr_t result;
  uint32_t argumentBytesLeft;
};

WordCall CallWithWords(const void* function, std::initializer_list<ArgumentWord> words);

// The argument space a caller sets up for `count` words: one 4-byte slot
// each on i686; on x86-64 one 8-byte slot each, at least the four that back
// the register arguments, in steps of 16 bytes.
size_t ArgumentBytes(size_t count);

// What a host function leaves of its argument space: the plug-in calls the
// host as __stdcall on i686, where each function pops its own arguments.
// x86-64 has one calling convention, in which the caller always cleans up.
size_t HostFunctionArgumentBytesLeft(size_t count);
