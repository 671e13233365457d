/*
 * Implements HeapCompact for the one handle GetProcessHeap returns: it drops spare parse chunks,
 * trims malloc and returns the allocator's free byte count.
 */
#include <malloc.h>

#include "spare_parse_memory.h"
#include "win/heap.h"
#include "win/last_error.h"

namespace {

const HANDLE kProcessHeap = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-16));

}  // namespace

HANDLE GetProcessHeap() { return kProcessHeap; }

SIZE_T HeapCompact(HANDLE heap, DWORD) {
  if (heap != kProcessHeap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  quorla::ReleaseSpareParseChunks();
  malloc_trim(0);
  const SIZE_T free = mallinfo2().fordblks;
  SetLastError(ERROR_SUCCESS);  // NO_ERROR: a zero is then no failure
  return free;
}
