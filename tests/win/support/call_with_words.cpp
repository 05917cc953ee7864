#include "tests/win/support/call_with_words.h"

#include <vector>

// uint32_t CallPushingWords(function, words, count, result*): pushes the
// words last first, calls, stores EAX, and answers how far the stack pointer
// still is below where it was before the pushes. EBX keeps that position
// across the call, as both conventions preserve it.
extern "C" uint32_t CallPushingWords(const void* function, const uint32_t* words, uint32_t count,
                                     uint32_t* result);
asm(R"(
  .text
  .globl _CallPushingWords
_CallPushingWords:
  pushl %ebp
  movl %esp, %ebp
  pushl %ebx
  pushl %esi
  movl 12(%ebp), %esi
  movl 16(%ebp), %ecx
  movl %esp, %ebx
1:
  testl %ecx, %ecx
  jz 2f
  decl %ecx
  pushl (%esi,%ecx,4)
  jmp 1b
2:
  call *8(%ebp)
  movl 20(%ebp), %ecx
  movl %eax, (%ecx)
  movl %ebx, %eax
  subl %esp, %eax
  movl %ebx, %esp
  popl %esi
  popl %ebx
  popl %ebp
  ret
)");

WordCall CallWithWords(const void* function, std::initializer_list<uint32_t> words) {
  const std::vector<uint32_t> copy(words);
  WordCall call;
  call.argumentBytesLeft =
      CallPushingWords(function, copy.data(), static_cast<uint32_t>(copy.size()), &call.result);
  return call;
}
