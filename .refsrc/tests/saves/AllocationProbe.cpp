#include "tests/saves/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> g_probes{0};
std::atomic<std::size_t> g_largest{0};

// Null when out of memory. Every form of new and delete below goes through malloc and free, the
// nothrow ones too (the library's own would pair its allocator with this free).
void* Allocate(std::size_t n) noexcept {
    if (g_probes.load(std::memory_order_relaxed) > 0) {
        std::size_t prev = g_largest.load(std::memory_order_relaxed);
        while (n > prev && !g_largest.compare_exchange_weak(prev, n)) {
        }
    }
    return std::malloc(n == 0 ? 1 : n);
}
void* AllocateOrThrow(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace testing_support {
AllocationProbe::AllocationProbe() {
    g_largest = 0;
    ++g_probes;
}
AllocationProbe::~AllocationProbe() {
    --g_probes;
}
std::size_t AllocationProbe::Largest() const {
    return g_largest.load();
}
}  // namespace testing_support
