// An allocator that refuses any single request above 64 MiB, for the move
// tests' scratch array that cannot be had. A 64-bit process under Wine may
// well be granted tens of GiB, so the refusal is made here, as the native
// test gets it from the sanitizer's allocation limit. Linked in with
// -Wl,--wrap=malloc: every call of malloc in the executable comes here.
#include <stddef.h>

namespace {
const size_t kLargestGrantedBytes = size_t{64} << 20;
}

extern "C" void* __real_malloc(size_t size);

extern "C" void* __wrap_malloc(size_t size) {
  if (size > kLargestGrantedBytes) return nullptr;
  return __real_malloc(size);
}
