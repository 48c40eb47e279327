#include "tests/engine/particles/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> allocations{0};
} // namespace

namespace engine::testing {
size_t allocationCount() {
    return allocations.load();
}
} // namespace engine::testing

// The replaceable global allocation functions. The array and nothrow forms of the standard
// library forward to these.
void* operator new(size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
