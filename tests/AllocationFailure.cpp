/*
 * Replaces global operator new and delete with counted malloc and free, and can make one chosen
 * allocation throw std::bad_alloc. The operators share allocate and release, which keep the atomic
 * counters. A FailingAllocation arms the one countdown for its lifetime, so two must not overlap:
 * the later resets the count, and the end of either disarms it.
 */
#include "AllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// -1: disarmed; otherwise the successes still allowed before the failure.
std::atomic<long> countdown{-1};
std::atomic<bool> failureThrown{false};
std::atomic<long> liveBlocks{0};
std::atomic<long> calls{0};
std::atomic<long> bytes{0};

void* allocate(std::size_t size)
{
    // Counted before the outcome is known, so requests that fail are included, unlike in
    // liveBlocks.
    ++calls;
    bytes += static_cast<long>(size);
    long remaining = countdown.load();
    // A failed exchange reloads remaining and retries, so threads never take the same count. Armed
    // with 2, two calls succeed and the third finds 0 and throws.
    while (remaining >= 0 && !countdown.compare_exchange_weak(remaining, remaining - 1)) {
    }
    if (remaining == 0) {
        // The countdown is now -1: this one failure, then normal service.
        failureThrown = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    ++liveBlocks;
    return block;
}

void release(void* block) noexcept
{
    if (block != nullptr) {
        --liveBlocks;
        std::free(block);
    }
}

}  // namespace

long liveAllocations()
{
    return liveBlocks.load();
}

long allocationCalls()
{
    return calls.load();
}

long allocatedBytes()
{
    return bytes.load();
}

FailingAllocation::FailingAllocation(long successes)
{
    // Cleared before arming, so a failure on another thread is not wiped out.
    failureThrown = false;
    countdown = successes;
}

FailingAllocation::~FailingAllocation()
{
    countdown = -1;
}

bool FailingAllocation::fired() const
{
    return failureThrown.load();
}

// Replacements for the whole program. Under AddressSanitizer these take the
// place of its own operator new and delete; malloc and free underneath are
// still checked.
void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An armed failure reaches nothrow callers as null.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    release(block);
}
