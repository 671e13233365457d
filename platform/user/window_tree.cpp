/*
 * Answers geometry, visibility and stacking questions over the window table for callers that hold
 * WindowTableLock. Parent links are handles resolved through FindWindowRecordLocked, and every
 * upward walk ends at a handle that no longer resolves. Sibling order comes from LiesBelowLocked,
 * and the child and top-level lists are sorted topmost first, which the sibling clipping in
 * VisibleRegionLocked depends on. A process-wide atomic stamp counts layout changes so that
 * readers outside the lock can notice them.
 */
#include "window_tree.h"

#include <algorithm>
#include <atomic>

#include "win/window_styles.h"

namespace quorla {

bool IsOnScreenKind(const WindowRecord& window) { return !window.messageOnly; }

bool IsTopLevel(const WindowRecord& window) { return !window.parent; }

WindowPtr ParentLocked(const WindowRecord& window) {
  return window.parent ? FindWindowRecordLocked(window.parent) : nullptr;
}

// If a parent handle no longer resolves, the walk returns the last window it reached rather than
// null.
WindowPtr TopLevelLocked(const WindowPtr& window) {
  WindowPtr current = window;
  while (current && current->parent) {
    WindowPtr parent = ParentLocked(*current);
    if (!parent) break;
    current = parent;
  }
  return current;
}

// Only the window itself is checked for being message-only; its ancestors are checked just for
// WS_VISIBLE.
bool IsVisibleLocked(const WindowRecord& window) {
  if (!IsOnScreenKind(window) || !(window.style & WS_VISIBLE)) return false;
  for (WindowPtr p = ParentLocked(window); p; p = ParentLocked(*p))
    if (!(p->style & WS_VISIBLE)) return false;
  return true;
}

bool IsEnabledLocked(const WindowRecord& window) {
  if (window.style & WS_DISABLED) return false;
  for (WindowPtr p = ParentLocked(window); p; p = ParentLocked(*p))
    if (p->style & WS_DISABLED) return false;
  return true;
}

QRect RectOf(const WindowRecord& window) {
  const RECT& r = window.ui.rect;
  // An inverted rectangle clamps to an empty size; for example, left 10 and right 5 give width 0.
  return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

QSize SizeOf(const WindowRecord& window) { return RectOf(window).size(); }

QPoint ScreenOriginLocked(const WindowRecord& window) {
  QPoint origin = RectOf(window).topLeft();
  // Adds each ancestor's top-left in turn. A child at (5,5) inside a top-level window at (100,50)
  // gives (105,55).
  for (WindowPtr p = ParentLocked(window); p; p = ParentLocked(*p)) origin += RectOf(*p).topLeft();
  return origin;
}

QPoint OffsetInTopLevelLocked(const WindowRecord& window) {
  if (!window.parent) return QPoint(0, 0);
  QPoint offset = RectOf(window).topLeft();
  // Stops before the top-level ancestor, whose position is on the screen. A grandchild at (3,4) in
  // a child at (10,20) gives (13,24).
  for (WindowPtr p = ParentLocked(window); p && p->parent; p = ParentLocked(*p)) offset += RectOf(*p).topLeft();
  return offset;
}

namespace {

std::vector<WindowPtr> SortedTopFirst(std::vector<WindowPtr> windows) {
  std::sort(windows.begin(), windows.end(),
            [](const WindowPtr& a, const WindowPtr& b) { return LiesBelowLocked(*b, *a); });
  return windows;
}

}  // namespace

std::vector<WindowPtr> ChildrenLocked(HWND parent) {
  std::vector<WindowPtr> children;
  ForEachWindowLocked([&](const WindowPtr& w) {
    if (w->parent == parent && w->alive) children.push_back(w);
  });
  return SortedTopFirst(std::move(children));
}

std::vector<WindowPtr> TopLevelWindowsLocked() {
  std::vector<WindowPtr> windows;
  ForEachWindowLocked([&](const WindowPtr& w) {
    if (!w->parent && IsOnScreenKind(*w) && w->alive) windows.push_back(w);
  });
  return SortedTopFirst(std::move(windows));
}

// Unlike the child lists, this list and the owned-window list are left unsorted.
std::vector<WindowPtr> WindowsOfThreadLocked(DWORD threadId) {
  std::vector<WindowPtr> windows;
  ForEachWindowLocked([&](const WindowPtr& w) {
    if (w->threadId == threadId && w->alive) windows.push_back(w);
  });
  return windows;
}

std::vector<WindowPtr> OwnedWindowsLocked(HWND owner) {
  std::vector<WindowPtr> windows;
  ForEachWindowLocked([&](const WindowPtr& w) {
    if (w->owner == owner && w->alive) windows.push_back(w);
  });
  return windows;
}

std::uint64_t NextZOrderLocked() {
  // A plain static counter, kept consistent only by the table lock. The first stamp is 1, so a
  // record still at the default 0 lies below every stamped sibling.
  static std::uint64_t next = 0;
  return ++next;
}

bool LiesBelowLocked(const WindowRecord& a, const WindowRecord& b) {
  const bool aTop = (a.exStyle & WS_EX_TOPMOST) != 0, bTop = (b.exStyle & WS_EX_TOPMOST) != 0;
  // A topmost window lies above any window that is not topmost, whatever their stamps.
  if (aTop != bTop) return bTop;
  if (a.ui.zorder != b.ui.zorder) return a.ui.zorder < b.ui.zorder;
  // Windows with equal stamps are ordered by handle value, so the order is total and the sort
  // stays well defined.
  return reinterpret_cast<ULONG_PTR>(a.handle) < reinterpret_cast<ULONG_PTR>(b.handle);
}

namespace {

// The window and its ancestors, the top-level window first.
std::vector<WindowPtr> AncestryLocked(const WindowPtr& window) {
  std::vector<WindowPtr> chain;
  for (WindowPtr w = window; w; w = ParentLocked(*w)) chain.push_back(w);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

}  // namespace

bool PaintsBeforeLocked(const WindowPtr& a, const WindowPtr& b) {
  const std::vector<WindowPtr> up = AncestryLocked(a), down = AncestryLocked(b);
  // i counts the shared leading ancestors.
  size_t i = 0;
  while (i < up.size() && i < down.size() && up[i] == down[i]) ++i;
  // When one chain is a prefix of the other, the ancestor paints first. A window compared with
  // itself gives false.
  if (i == up.size() || i == down.size()) return up.size() < down.size();  // one holds the other
  if (i == 0) return reinterpret_cast<ULONG_PTR>(a->handle) < reinterpret_cast<ULONG_PTR>(b->handle);
  // up[i] and down[i] share a parent, so their sibling order decides.
  return LiesBelowLocked(*up[i], *down[i]);
}

std::vector<WindowPtr> SiblingsBelowLocked(const WindowPtr& window) {
  std::vector<WindowPtr> below;
  if (!window || !window->parent) return below;
  for (const WindowPtr& sibling : ChildrenLocked(window->parent))
    if (sibling != window && (sibling->style & WS_VISIBLE) && LiesBelowLocked(*sibling, *window))
      below.push_back(sibling);
  return below;
}

QRegion OccupiedAreaLocked(const WindowRecord& window) {
  const QRect rect = RectOf(window);
  if (!window.ui.shape) return QRegion(rect);
  // The shape is in window coordinates, so it is moved into the parent's coordinates and cut to
  // the rectangle. Any part of the region outside the rectangle counts for nothing.
  return window.ui.shape->translated(rect.topLeft()) & rect;
}

QRegion VisibleRegionLocked(const WindowPtr& window) {
  if (!window || !IsOnScreenKind(*window)) return QRegion();
  QRegion visible(QRect(QPoint(0, 0), SizeOf(*window)));
  if (window->ui.shape) visible &= *window->ui.shape;
  // Ancestors clip: walk up, keeping the region in this window's coordinates.
  QPoint shift = -RectOf(*window).topLeft();  // from the parent's client coordinates to ours
  WindowPtr child = window;
  for (WindowPtr p = ParentLocked(*window); p; child = p, p = ParentLocked(*p)) {
    QRegion parentArea(QRect(QPoint(0, 0), SizeOf(*p)));
    if (p->ui.shape) parentArea &= *p->ui.shape;
    visible &= parentArea.translated(shift);
    if (child->style & WS_CLIPSIBLINGS) {
      for (const WindowPtr& sibling : ChildrenLocked(p->handle)) {
        // Children come topmost first, so every sibling met before this one lies above it.
        if (sibling == child) break;  // the rest lie below
        if (sibling->style & WS_VISIBLE) visible -= OccupiedAreaLocked(*sibling).translated(shift);
      }
    }
    // Moves the mapping up one level, from the grandparent's coordinates into this window's.
    shift -= RectOf(*p).topLeft();
  }
  if (window->style & WS_CLIPCHILDREN) {
    for (const WindowPtr& child : ChildrenLocked(window->handle)) {
      // A transparent child draws over its parent's pixels: they stay.
      if (!(child->style & WS_VISIBLE) || (child->exStyle & WS_EX_TRANSPARENT)) continue;
      // Children's areas are already in this window's client coordinates, so no shift is needed.
      visible -= OccupiedAreaLocked(*child);
    }
  }
  return visible;
}

bool HoldsPointLocked(const WindowRecord& window, QPoint point) {
  QRect rect = RectOf(window);
  if (!rect.contains(point)) return false;
  // Moves the point into window coordinates before testing it against the shape.
  return !window.ui.shape || window.ui.shape->contains(point - rect.topLeft());
}

namespace {

std::atomic<std::uint64_t> g_layoutStamp{0};

}  // namespace

// The release pairs with the acquire in LayoutStamp, so a reader that sees the new count also sees
// the writes made before it.
void NoteLayoutChangedLocked() { g_layoutStamp.fetch_add(1, std::memory_order_release); }

std::uint64_t LayoutStamp() { return g_layoutStamp.load(std::memory_order_acquire); }

}  // namespace quorla
