#pragma once
// Counts every allocation of the benchmark program, so a benchmark can show what a frame allocates.
// Include it in exactly one source file of a program: it replaces the global operator new.

#include <cstdlib>
#include <new>

namespace bench {
inline long long allocations = 0;
}  // namespace bench

// Not inlined, so that the compiler sees no malloc paired with a delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++bench::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
