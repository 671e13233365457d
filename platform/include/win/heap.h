#pragma once
// The process heap, as far as the system uses it: giving memory that is free
// but still held back to the system after a burst of work.
#include "win/api.h"
#include "win/types.h"

// The process's default heap (the C runtime's allocator); never closed.
WINAPI_EXPORT HANDLE GetProcessHeap();
// Returns the heap's free memory to the system: every arena of the
// allocator is trimmed, and the memory the layer keeps for the calling
// thread's next page parse goes first. Returns the free bytes the heap still
// holds; 0 with ERROR_INVALID_HANDLE for any handle but the process heap's,
// 0 with NO_ERROR when nothing free is left. Flags are ignored. Costs a walk
// over the allocator's free lists: call it after a burst, not on a timer.
WINAPI_EXPORT SIZE_T HeapCompact(HANDLE heap, DWORD flags);
