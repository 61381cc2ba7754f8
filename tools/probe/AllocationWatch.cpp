// The allocation watch: malloc and its relatives, defined in the helper's executable, take the place
// of the C library's for every library the helper loads (FFmpeg's included) and hand the request on
// to the C library's own allocator; only a failure is noted. Left out under AddressSanitizer, whose
// runtime replaces the allocator itself (and where no address-space limit is set).
#include "AllocationWatch.h"

#include "Sanitized.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {

std::atomic<bool> g_refused{false};

#if !KOVALT_PROBE_ASAN
void* watched(void* result, std::size_t size) {
    if (!result && size != 0)
        g_refused.store(true, std::memory_order_relaxed);
    return result;
}
#endif

} // namespace

namespace allocation {

bool refused() {
    return g_refused.load(std::memory_order_relaxed);
}

void clear() {
    g_refused.store(false, std::memory_order_relaxed);
}

void noteRefused() {
    g_refused.store(true, std::memory_order_relaxed);
}

} // namespace allocation

#if !KOVALT_PROBE_ASAN
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);

void* malloc(std::size_t size) {
    return watched(__libc_malloc(size), size);
}

void* calloc(std::size_t count, std::size_t size) {
    std::size_t total = 0;
    const bool overflows = __builtin_mul_overflow(count, size, &total);
    return watched(__libc_calloc(count, size), overflows ? 1 : total);
}

void* realloc(void* old, std::size_t size) {
    // realloc(p, 0) frees p and may return null: no failure.
    return watched(__libc_realloc(old, size), size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    return watched(__libc_memalign(alignment, size), size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return watched(__libc_memalign(alignment, size), size);
}

void* valloc(std::size_t size) {
    return watched(__libc_valloc(size), size);
}

void* pvalloc(std::size_t size) {
    return watched(__libc_pvalloc(size), size);
}

// FFmpeg's av_malloc allocates through this one.
int posix_memalign(void** into, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = watched(__libc_memalign(alignment, size), size);
    if (!p && size != 0)
        return ENOMEM;
    *into = p;
    return 0;
}
}
#endif
