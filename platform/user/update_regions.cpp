// Update regions, WM_PAINT from the loop, and the calls that invalidate,
// validate and paint at once.
#include "update_regions.h"

#include <algorithm>

#include "message_queue.h"
#include "region_object.h"
#include "transparent_backdrop.h"
#include "ui_loop.h"
#include "window_dc.h"
#include "win/last_error.h"
#include "win/painting.h"
#include "win/threads.h"
#include "win/time.h"
#include "win/window_objects.h"

namespace quorla {

// Clips the area to the window's client rectangle, adds it to the update region and records the
// window's thread, then spreads it: to transparent siblings above a window without
// WS_CLIPSIBLINGS, and to visible children as the scope allows. For a 100x50 window, an area (90,
// 40, 30, 30) is cut to (90, 40, 10, 10) before anything else sees it.
void InvalidateLocked(const WindowPtr& window, const QRegion& area, bool erase, ChildScope scope,
                      std::vector<DWORD>* threads) {
  // A window not of an on-screen kind gets nothing, and its children are not reached through it.
  if (!window || !IsOnScreenKind(*window)) return;
  QRegion clipped = area & QRect(QPoint(0, 0), SizeOf(*window));
  if (clipped.isEmpty()) return;
  window->ui.update += clipped;
  if (erase) window->ui.erasePending = true;
  // The thread list stays free of duplicates, so WakePainters nudges each queue at most once.
  if (threads && std::find(threads->begin(), threads->end(), window->threadId) == threads->end())
    threads->push_back(window->threadId);
  // A child that does not clip its siblings paints over those above it too:
  // the transparent ones among them paint over it again.
  if (window->parent && !(window->style & WS_CLIPSIBLINGS)) {
    // The area goes into the parent's coordinates and from there into each sibling's; siblings get
    // no erase, and kByStyle lets their own children follow by their styles.
    const QRegion inParent = clipped.translated(RectOf(*window).topLeft());
    for (const WindowPtr& sibling : ChildrenLocked(window->parent)) {
      if (sibling == window) break;  // the rest lie below
      if ((sibling->style & WS_VISIBLE) && (sibling->exStyle & WS_EX_TRANSPARENT))
        InvalidateLocked(sibling, inParent.translated(-RectOf(*sibling).topLeft()), false, ChildScope::kByStyle,
                         threads);
    }
  }
  if (scope == ChildScope::kNone) return;
  // Worked: kByStyle on a window with WS_CLIPCHILDREN reaches only its visible transparent
  // children; kAll, or a window without WS_CLIPCHILDREN, reaches every visible child.
  const bool allChildren = scope == ChildScope::kAll || !(window->style & WS_CLIPCHILDREN);
  for (const WindowPtr& child : ChildrenLocked(window->handle)) {
    if (!(child->style & WS_VISIBLE)) continue;
    // The parent paints under a transparent child even with WS_CLIPCHILDREN:
    // the child must paint over it again.
    if (!allChildren && !(child->exStyle & WS_EX_TRANSPARENT)) continue;
    // The child inherits the erase flag and the scope, so the same rule applies again at each
    // level of the tree.
    InvalidateLocked(child, clipped.translated(-RectOf(*child).topLeft()), erase, scope, threads);
  }
}

// Removes the area unclipped, whether or not the window is visible. Once the region is empty, the
// pending erase and the record of where the backdrop was laid are dropped, so the next
// invalidation starts a fresh erase and lays the backdrop again.
void ValidateLocked(const WindowPtr& window, const QRegion& area, ChildScope scope) {
  if (!window) return;
  window->ui.update -= area;
  if (window->ui.update.isEmpty()) {
    window->ui.erasePending = false;
    window->ui.backdropLaid = QRegion();
  }
  // kNone stops here, and kByStyle stops at a window with WS_CLIPCHILDREN, unlike
  // InvalidateLocked, which still reaches its transparent children.
  bool children = scope == ChildScope::kAll || (scope == ChildScope::kByStyle && !(window->style & WS_CLIPCHILDREN));
  if (!children) return;
  for (const WindowPtr& child : ChildrenLocked(window->handle))
    ValidateLocked(child, area.translated(-RectOf(*child).topLeft()), scope);
}

void WakePainters(const std::vector<DWORD>& threads) {
  DWORD self = GetCurrentThreadId();
  for (DWORD thread : threads) {
    // Only other threads' queues are nudged; the calling thread is skipped.
    if (thread == self) continue;
    if (auto queue = QueueOfThread(thread)) queue->Nudge();
  }
}

void InvalidateWhole(HWND hwnd, bool erase) {
  std::vector<DWORD> threads;
  {
    std::lock_guard<std::mutex> guard(WindowTableLock());
    auto window = FindWindowRecordLocked(hwnd);
    if (!window) return;
    // kAll: every visible child is invalidated, whatever the window's WS_CLIPCHILDREN; the nudges
    // follow once the lock is released.
    InvalidateLocked(window, QRect(QPoint(0, 0), SizeOf(*window)), erase, ChildScope::kAll, &threads);
  }
  WakePainters(threads);
}

// Returns early for an empty area or a top-level window. The parent erases and paints with its
// children by style; each sibling below is invalidated in full scope after the area is moved from
// the parent's coordinates into its own.
void InvalidateBeneath(HWND hwnd, const QRegion& area) {
  if (area.isEmpty()) return;
  std::vector<DWORD> threads;
  {
    std::lock_guard<std::mutex> guard(WindowTableLock());
    auto window = FindWindowRecordLocked(hwnd);
    if (!window || !window->parent) return;
    // A parent missing from the table gives a null record, which InvalidateLocked ignores; the
    // siblings below are still invalidated.
    InvalidateLocked(FindWindowRecordLocked(window->parent), area, true, ChildScope::kByStyle, &threads);
    // The window hid the siblings below it there: all of them, with their
    // children, paint there again.
    for (const WindowPtr& sibling : SiblingsBelowLocked(window))
      InvalidateLocked(sibling, area.translated(-RectOf(*sibling).topLeft()), true, ChildScope::kAll, &threads);
  }
  WakePainters(threads);
}

// Builds a WM_PAINT without queuing one: among the thread's visible windows with a non-empty
// update region, the one that paints first wins. Nothing is removed here, so the same window is
// chosen again until its paint validates its region.
bool TakePaintMessage(DWORD threadId, HWND filter, UINT min, UINT max, MSG* out) {
  MSG probe{};
  probe.message = WM_PAINT;
  probe.hwnd = filter;
  // A filter of -1 asks only for messages with no window, which WM_PAINT never is; PassesFilter
  // rejects it when WM_PAINT lies outside min..max.
  if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) || !PassesFilter(probe, filter, min, max))
    return false;
  HWND chosen = nullptr;
  {
    std::lock_guard<std::mutex> guard(WindowTableLock());
    WindowPtr first;
    for (const WindowPtr& window : WindowsOfThreadLocked(threadId)) {
      if (filter && window->handle != filter) continue;
      if (window->ui.update.isEmpty() || !IsVisibleLocked(*window)) continue;
      // Painted in the order that leaves each window's pixels over those of
      // what lies beneath it.
      if (!first || PaintsBeforeLocked(window, first)) first = window;
    }
    if (first) chosen = first->handle;
  }
  if (!chosen) return false;
  *out = MSG{};
  out->hwnd = chosen;
  out->message = WM_PAINT;
  out->time = GetTickCount();
  return true;
}

// What to paint is read under the lock and the messages are sent after it is released, since the
// window procedure runs inside SendMessageW. Children are visited whether or not the window itself
// painted.
void PaintNow(HWND hwnd, ChildScope scope) {
  bool paint = false;
  std::vector<HWND> children;
  {
    std::lock_guard<std::mutex> guard(WindowTableLock());
    auto window = FindWindowRecordLocked(hwnd);
    if (!window || !IsVisibleLocked(*window)) return;
    paint = !window->ui.update.isEmpty();
    // Children with update regions of their own paint after their parent,
    // whatever put those regions there.
    if (scope != ChildScope::kNone)
      for (const WindowPtr& child : ChildrenLocked(hwnd)) children.push_back(child->handle);
  }
  if (paint) SendMessageW(hwnd, WM_PAINT, 0, 0);
  // The topmost child last, so it ends up over its siblings.
  std::reverse(children.begin(), children.end());
  for (HWND child : children) PaintNow(child, scope);
}

// Snapshots the update region and where a backdrop was already laid, and lays the backdrop only in
// the part not yet laid. Then it sends WM_ERASEBKGND with a DC opened on the whole update region.
// Example: with update A∪B and A already laid, only B is laid.
void EraseNow(HWND hwnd) {
  QRegion area, laid;
  {
    std::lock_guard<std::mutex> guard(WindowTableLock());
    auto window = FindWindowRecordLocked(hwnd);
    if (!window || !window->ui.erasePending || !IsVisibleLocked(*window)) return;
    area = window->ui.update;
    laid = window->ui.backdropLaid;
  }
  // For a window that is not a transparent child, LayBackdrop returns at once.
  LayBackdrop(hwnd, area - laid);
  HDC dc = OpenWindowDc(hwnd, area);
  LRESULT erased = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  CloseWindowDc(dc);
  std::lock_guard<std::mutex> guard(WindowTableLock());
  auto window = FindWindowRecordLocked(hwnd);
  if (!window) return;
  // The paint that follows draws over the erased backdrop, not a new one.
  window->ui.backdropLaid += area;
  // A zero result leaves the erase pending, so a later EraseNow sends WM_ERASEBKGND again.
  if (erased) window->ui.erasePending = false;
}

}  // namespace quorla

using quorla::ChildScope;
using quorla::WindowPtr;

namespace {

// A region handle wins over the rectangle; a handle that is not a known region gives nullopt,
// reported by callers as ERROR_INVALID_HANDLE. With neither, the rectangle spans -0x3FFFFFFF to
// 0x3FFFFFFE on each axis, inside int range.
std::optional<QRegion> AreaOf(const RECT* rect, HRGN region) {
  if (region) {
    auto object = quorla::LookUpGdi<quorla::RegionObject>(region);
    if (!object) return std::nullopt;
    // Returned by value, so later changes to the GDI region do not reach the window's update
    // region.
    return object->region;
  }
  if (rect) return QRegion(quorla::ToQRect(*rect));
  return QRegion(QRect(-0x3FFFFFFF, -0x3FFFFFFF, 0x7FFFFFFE, 0x7FFFFFFE));  // everything; clipped to the client area
}

BOOL Invalidate(HWND hwnd, const RECT* rect, HRGN region, bool erase) {
  auto area = AreaOf(rect, region);
  if (!area) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::vector<DWORD> threads;
  {
    std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
    auto window = quorla::FindWindowRecordLocked(hwnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    quorla::InvalidateLocked(window, *area, erase, ChildScope::kByStyle, &threads);
  }
  quorla::WakePainters(threads);
  return TRUE;
}

// No painters are woken: validating only removes work.
BOOL Validate(HWND hwnd, const RECT* rect, HRGN region) {
  auto area = AreaOf(rect, region);
  if (!area) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
  auto window = quorla::FindWindowRecordLocked(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  quorla::ValidateLocked(window, *area, ChildScope::kByStyle);
  return TRUE;
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) { return Invalidate(hwnd, rect, nullptr, erase != FALSE); }

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  // A null region means the whole client area, as a null rectangle does.
  if (!region) return Invalidate(hwnd, nullptr, nullptr, erase != FALSE);
  return Invalidate(hwnd, nullptr, region, erase != FALSE);
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) { return Validate(hwnd, rect, nullptr); }

BOOL ValidateRgn(HWND hwnd, HRGN region) { return Validate(hwnd, nullptr, region); }

// The erase runs before the lock is taken, because EraseNow locks the table itself and sends a
// message. FALSE for an empty update region, even when the rectangle is written.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  if (erase) quorla::EraseNow(hwnd);
  std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
  auto window = quorla::FindWindowRecordLocked(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (rect) *rect = quorla::ToRect(window->ui.update.boundingRect());
  return window->ui.update.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  // The handle is checked first, so a bad region sends no WM_ERASEBKGND.
  auto object = quorla::LookUpGdi<quorla::RegionObject>(region);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  if (erase) quorla::EraseNow(hwnd);
  std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
  auto window = quorla::FindWindowRecordLocked(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return ERROR;
  }
  object->region = window->ui.update;
  return quorla::RegionType(object->region);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  quorla::PaintNow(hwnd, ChildScope::kByStyle);
  return TRUE;
}

// A null window fails without an error code. Under one lock the flags apply in order: invalidate,
// validate, then RDW_NOERASE clears a pending erase, even one RDW_ERASE just set. RDW_UPDATENOW
// wins over RDW_ERASENOW.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  if (!hwnd) return FALSE;  // the desktop is not the layer's to draw
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  auto area = AreaOf(rect, region);
  if (!area) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // RDW_ALLCHILDREN wins when both child flags are given.
  ChildScope scope = (flags & RDW_ALLCHILDREN)   ? ChildScope::kAll
                     : (flags & RDW_NOCHILDREN) ? ChildScope::kNone
                                                : ChildScope::kByStyle;
  std::vector<DWORD> threads;
  {
    std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
    // The window may have gone since IsWindow; both calls ignore a null record, and the erase flag
    // is touched only for a live one.
    auto window = quorla::FindWindowRecordLocked(hwnd);
    if (flags & RDW_INVALIDATE) quorla::InvalidateLocked(window, *area, (flags & RDW_ERASE) != 0, scope, &threads);
    if (flags & RDW_VALIDATE) quorla::ValidateLocked(window, *area, scope);
    if ((flags & RDW_NOERASE) && window) window->ui.erasePending = false;
  }
  quorla::WakePainters(threads);
  if (flags & RDW_UPDATENOW) quorla::PaintNow(hwnd, scope);
  else if (flags & RDW_ERASENOW) quorla::EraseNow(hwnd);
  return TRUE;
}
