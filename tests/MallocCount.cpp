#include "MallocCount.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)

bool mallocCounted()
{
    return false;
}

long mallocCalls()
{
    return 0;
}

#else

namespace {

std::atomic<long> calls{0};

}  // namespace

// glibc's own allocator under its internal names; the definitions below
// take the place of the public ones for the whole program.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

extern "C" void* malloc(std::size_t size)
{
    ++calls;
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    ++calls;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size)
{
    ++calls;
    return __libc_realloc(block, size);
}

bool mallocCounted()
{
    return true;
}

long mallocCalls()
{
    return calls.load();
}

#endif
