/*
 * Keeps, per thread, the one window that asked for WM_MOUSELEAVE and whether the pointer is away
 * from every window of the process. The mouse routing reports each pointer position; when the
 * window under it is no longer the tracked one, or the pointer leaves all windows while nothing
 * holds the capture, a WM_MOUSELEAVE is posted and the request is spent. TrackMouseEvent sets,
 * cancels or queries that request, and setting it while the pointer is already elsewhere posts the
 * leave at once.
 */
#include "mouse_leave_tracking.h"

#include "hit_testing.h"
#include "window_table.h"
#include "win/input.h"
#include "win/last_error.h"
#include "win/mouse_tracking.h"
#include "win/threads.h"
#include "win/window_objects.h"

namespace quorla {
namespace {

struct Tracking {
  HWND window = nullptr;  // asked for WM_MOUSELEAVE
  bool pointerAway = false;  // the pointer left every window of the process
};

Tracking& ThreadTracking() {
  thread_local Tracking tracking;
  return tracking;
}

// Posts the leave for the tracked window, whose request is then spent.
void Leave(Tracking& tracking) {
  HWND window = tracking.window;
  // Cleared before posting, so each request yields one leave at most; the window must ask again
  // for the next.
  tracking.window = nullptr;
  if (window && IsWindow(window)) PostMessageW(window, WM_MOUSELEAVE, 0, 0);
}

bool PointerIsOver(HWND hwnd) {
  // Away from every window, no window can be under the pointer, so a request made now is answered
  // with its leave straight away.
  if (ThreadTracking().pointerAway) return false;
  POINT pointer;
  GetCursorPos(&pointer);
  return WindowAtScreenPoint(QPoint(pointer.x, pointer.y), true) == hwnd;
}

}  // namespace

void NotePointerForLeaveTracking(QPoint screen) {
  Tracking& tracking = ThreadTracking();
  tracking.pointerAway = false;
  if (tracking.window && WindowAtScreenPoint(screen, true) != tracking.window) Leave(tracking);
}

void NotePointerLeftWindows() {
  if (GetCapture()) return;
  Tracking& tracking = ThreadTracking();
  tracking.pointerAway = true;
  Leave(tracking);
}

void NotePointerBackOverWindows() { ThreadTracking().pointerAway = false; }

bool PointerAwayFromWindows() { return ThreadTracking().pointerAway; }

}  // namespace quorla

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT request) {
  if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  quorla::Tracking& tracking = quorla::ThreadTracking();
  if (request->dwFlags == TME_QUERY) {
    // A destroyed window's request is dropped, so the query reports none.
    if (tracking.window && !IsWindow(tracking.window)) tracking.window = nullptr;
    request->dwFlags = tracking.window ? TME_LEAVE : 0;
    request->hwndTrack = tracking.window;
    return TRUE;
  }
  // Only TME_LEAVE, alone or with TME_CANCEL, is taken; TME_HOVER, for one, is refused.
  if ((request->dwFlags & ~TME_CANCEL) != TME_LEAVE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto record = quorla::FindWindowRecord(request->hwndTrack);
  // The request lives in the calling thread's state, so only that thread's windows can be tracked.
  if (!record || record->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (request->dwFlags & TME_CANCEL) {
    if (tracking.window == request->hwndTrack) tracking.window = nullptr;
    return TRUE;
  }
  tracking.window = request->hwndTrack;
  if (!quorla::PointerIsOver(request->hwndTrack)) quorla::Leave(tracking);
  return TRUE;
}
