#pragma once
// Questions about the tree of windows that the on-screen code asks all the
// time. Every function here expects WindowTableLock() to be held and never
// calls a window procedure.
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <memory>
#include <vector>

#include "window_table.h"

namespace quorla {

using WindowPtr = std::shared_ptr<WindowRecord>;

// Windows that are drawn and take part in placement: not message-only.
bool IsOnScreenKind(const WindowRecord& window);
bool IsTopLevel(const WindowRecord& window);
WindowPtr ParentLocked(const WindowRecord& window);
// The top-level window a window is drawn into (itself for a top-level one).
WindowPtr TopLevelLocked(const WindowPtr& window);
// The window and all its ancestors carry WS_VISIBLE.
bool IsVisibleLocked(const WindowRecord& window);
// The window and all its ancestors are enabled.
bool IsEnabledLocked(const WindowRecord& window);

QRect RectOf(const WindowRecord& window);  // parent client (or screen) coordinates
QSize SizeOf(const WindowRecord& window);
// The screen point of the window's client origin.
QPoint ScreenOriginLocked(const WindowRecord& window);
// The window's client origin in its top-level window's coordinates.
QPoint OffsetInTopLevelLocked(const WindowRecord& window);

// Children, the topmost first.
std::vector<WindowPtr> ChildrenLocked(HWND parent);
// Top-level windows of the process that are on screen, the topmost first.
std::vector<WindowPtr> TopLevelWindowsLocked();
// Windows of one thread.
std::vector<WindowPtr> WindowsOfThreadLocked(DWORD threadId);
// The windows owned by a window.
std::vector<WindowPtr> OwnedWindowsLocked(HWND owner);

// The next z-order stamp: a window given it lies above every other.
std::uint64_t NextZOrderLocked();
// Of two windows with the same parent (or two top-level windows), whether
// the first lies below the second.
bool LiesBelowLocked(const WindowRecord& a, const WindowRecord& b);
// Whether window a is painted before window b, so that b's pixels end up
// over a's where they overlap: a parent before its children, and where two
// windows' ancestries part, the branch that lies lower among its siblings
// first. Windows of different top-level windows compare by handle.
bool PaintsBeforeLocked(const WindowPtr& a, const WindowPtr& b);
// The visible windows with the same parent that lie below the window, the
// topmost first.
std::vector<WindowPtr> SiblingsBelowLocked(const WindowPtr& window);

// The pixels of the window that its own DC may reach, in its client
// coordinates: its client area inside every ancestor's client area and
// window region, inside its own region, minus visible children when it has
// WS_CLIPCHILDREN (but for transparent ones, WS_EX_TRANSPARENT) and visible
// siblings above it when it has WS_CLIPSIBLINGS.
QRegion VisibleRegionLocked(const WindowPtr& window);

// What the window covers in its parent's client coordinates (the screen for
// a top-level window): its rectangle, cut to its window region.
QRegion OccupiedAreaLocked(const WindowRecord& window);

// Whether a point in the window's parent's client coordinates (the screen for
// a top-level window) lies in the window's rectangle and region.
bool HoldsPointLocked(const WindowRecord& window, QPoint point);

// A count that goes up whenever something changes that decides where a
// window lies on screen or what covers it: a rectangle, visibility, z-order,
// a window region, a style, a top-level window's widget, a window going.
// Work that follows the windows on every turn of the loop (the hosted
// widgets' placement) redoes itself only when the count moved on. Noted
// while WindowTableLock() is held for the change, so whoever reads the count
// and then takes the lock sees the change; read without the lock.
void NoteLayoutChangedLocked();
std::uint64_t LayoutStamp();

}  // namespace quorla
