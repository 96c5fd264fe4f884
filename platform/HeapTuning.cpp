#include "platform/HeapTuning.h"

#include <malloc.h>

namespace Platform {

void KeepLargeBlocksOutOfHeap() {
#ifndef TINMARCH_SANITIZED
    constexpr int LARGE_BLOCK_BYTES = 128 * 1024;
    // Setting the thresholds at all ends glibc's moving of them.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
    mallopt(M_TRIM_THRESHOLD, LARGE_BLOCK_BYTES);
#endif
}

void ReleaseFreeHeapPages() {
#ifndef TINMARCH_SANITIZED
    malloc_trim(0);
#endif
}

} // namespace Platform
