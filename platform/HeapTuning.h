#pragma once

// How the C library's heap serves the program. Pictures, sounds and whole
// files are blocks of a hundred kilobytes to a few megabytes; left to
// itself, glibc raises its threshold for giving such blocks their own
// mapping as soon as the first one is freed, so later ones sit in the heap,
// and the holes the start-up's temporaries leave there stay resident for the
// whole run. Both calls are for the program's own process and change no
// result, only where memory lives; under the sanitizers (which bring their
// own allocator) they do nothing.

namespace Platform {

// Gives every block from 128 KiB up a mapping of its own, returned to the
// system as soon as it is freed. Call once, first thing in main.
void KeepLargeBlocksOutOfHeap();

// Returns the heap's free pages to the system: for when the start-up's
// temporaries (documents, decode buffers) are gone.
void ReleaseFreeHeapPages();

} // namespace Platform
