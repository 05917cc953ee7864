#include "tests/win/support/call_with_words.h"

#include <vector>

// uint32_t CallPushingWords(function, words, count, result*): sets up the
// words as the arguments of a call, calls, stores the result register, and
// answers how far the stack pointer still is below where it was before the
// arguments were set up. EBX (RBX) keeps that position across the call, as
// every convention preserves it.
extern "C" uint32_t CallPushingWords(const void* function, const ArgumentWord* words, size_t count,
                                     uintptr_t* result);

#if defined(__i386__)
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
#elif defined(__x86_64__)
// Word i goes to the stack slot at 8 * i above the stack pointer, and the
// first four to RCX, RDX, R8 and R9 as well: the slots of those four are
// the space that the callee may spill them to.
asm(R"(
  .text
  .globl CallPushingWords
CallPushingWords:
  pushq %rbp
  movq %rsp, %rbp
  pushq %rbx
  pushq %rsi
  pushq %rdi
  pushq %r12
  movq %rcx, %r10
  movq %rdx, %rsi
  movq %r8, %rcx
  movq %r9, %r12
  movq %rcx, %rdx
  cmpq $4, %rdx
  jae 1f
  movq $4, %rdx
1:
  addq $1, %rdx
  andq $-2, %rdx
  shlq $3, %rdx
  movq %rsp, %rbx
  subq %rdx, %rsp
  xorq %rdi, %rdi
2:
  cmpq %rcx, %rdi
  jae 3f
  movq (%rsi,%rdi,8), %rdx
  movq %rdx, (%rsp,%rdi,8)
  incq %rdi
  jmp 2b
3:
  movq 0(%rsp), %rcx
  movq 8(%rsp), %rdx
  movq 16(%rsp), %r8
  movq 24(%rsp), %r9
  call *%r10
  movq %rax, (%r12)
  movq %rbx, %rax
  subq %rsp, %rax
  movq %rbx, %rsp
  popq %r12
  popq %rdi
  popq %rsi
  popq %rbx
  popq %rbp
  ret
)");
#else
#error "argument words are set up for i686 and x86-64 only"
#endif

WordCall CallWithWords(const void* function, std::initializer_list<ArgumentWord> words) {
  const std::vector<ArgumentWord> copy(words);
  WordCall call;
  call.argumentBytesLeft = CallPushingWords(function, copy.data(), copy.size(), &call.result);
  return call;
}

size_t ArgumentBytes(size_t count) {
#if defined(__x86_64__)
  const size_t slots = count < 4 ? 4 : count;
  return (slots + 1) / 2 * 16;
#else
  return 4 * count;
#endif
}

size_t HostFunctionArgumentBytesLeft(size_t count) {
#if defined(__x86_64__)
  return ArgumentBytes(count);
#else
  (void)count;
  return 0;
#endif
}
