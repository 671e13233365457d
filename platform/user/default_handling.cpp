/*
 * Gives the layer's windows their default answer to a set of messages. Windows backed by a hosted
 * widget get the first chance at input. A switch then handles erasing, painting, the cursor,
 * position changes, window text, activation and the wheel, and every other message goes to
 * HandleFrameByDefault. The class brush, class cursor, parent and title are read from the window
 * record under WindowTableLock. That lock is released before anything sends a message or reaches a
 * backend, because std::mutex is not recursive and a handler that took it again would block.
 */
#include "default_handling.h"

#include <algorithm>

#include "frame_defaults.h"
#include "hosted_widgets_qt.h"
#include "window_placement.h"
#include "window_publishing.h"
#include "window_tree.h"
#include "win/input.h"
#include "win/painting.h"
#include "win/window_objects.h"

namespace quorla {
namespace {

// The class background brush over the whole client area (the DC clips).
LRESULT EraseBackground(HWND hwnd, HDC dc) {
  HBRUSH brush = nullptr;
  {
    std::lock_guard<std::mutex> guard(WindowTableLock());
    auto window = FindWindowRecordLocked(hwnd);
    if (window && window->windowClass) brush = window->windowClass->info.hbrBackground;
  }
  // Returns 0 when the class has no background brush or no DC came with the message, telling the
  // caller nothing was erased; it returns 1 only after the fill.
  if (!brush || !dc) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, brush);
  return 1;
}

// The parent gets the first say. Otherwise the hit-test code and the class cursor pick the cursor
// through DefaultCursorFor; TRUE is returned either way.
LRESULT SetCursorByDefault(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  HWND parent = nullptr;
  HCURSOR cursor = nullptr;
  {
    std::lock_guard<std::mutex> guard(WindowTableLock());
    auto window = FindWindowRecordLocked(hwnd);
    if (!window) return FALSE;
    parent = window->parent;
    if (window->windowClass) cursor = window->windowClass->info.hCursor;
  }
  // The parent decides first.
  if (parent && SendMessageW(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // The SHORT cast keeps negative hit-test codes negative: a low word of 0xFFFE becomes -2
  // (HTERROR), not 65534.
  SetCursor(DefaultCursorFor(static_cast<SHORT>(LOWORD(static_cast<ULONG_PTR>(lParam))), cursor));
  return TRUE;
}

void WindowPosChanged(HWND hwnd, const WINDOWPOS* pos) {
  if (!pos) return;
  // WM_MOVE and WM_SIZE go out only for the parts the flags say changed, each with parameters
  // computed from the window as it is now.
  if (!(pos->flags & kSwpNoClientMove)) SendMessageW(hwnd, WM_MOVE, 0, MoveMessageParameter(hwnd));
  if (!(pos->flags & kSwpNoClientSize)) {
    WPARAM kind;
    LPARAM size;
    SizeMessageParameters(hwnd, &kind, &size);
    SendMessageW(hwnd, WM_SIZE, kind, size);
  }
}

LRESULT SetText(HWND hwnd, LPCWSTR text) {
  std::shared_ptr<WindowBackend> backend;
  // A null text stores an empty title rather than failing.
  std::u16string title = text ? text : u"";
  {
    std::lock_guard<std::mutex> guard(WindowTableLock());
    auto window = FindWindowRecordLocked(hwnd);
    if (!window) return FALSE;
    window->title = title;
    backend = window->ui.backend;
  }
  // The backend title and the change notice come after the table is unlocked.
  if (backend) backend->SetTitle(title);
  PublishWindowChange(hwnd);
  return TRUE;
}

LRESULT GetText(HWND hwnd, WPARAM maxCount, LPWSTR buffer) {
  if (!buffer || maxCount == 0) return 0;
  std::lock_guard<std::mutex> guard(WindowTableLock());
  auto window = FindWindowRecordLocked(hwnd);
  if (!window) {
    buffer[0] = 0;
    return 0;
  }
  // Leaves room for the terminator: a title "Hello" with maxCount 4 gives count 3, copies "Hel"
  // and writes 0 at index 3. The check above keeps maxCount - 1 from wrapping.
  size_t count = std::min(window->title.size(), static_cast<size_t>(maxCount - 1));
  window->title.copy(buffer, count);
  buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

LRESULT GetTextLength(HWND hwnd) {
  std::lock_guard<std::mutex> guard(WindowTableLock());
  auto window = FindWindowRecordLocked(hwnd);
  return window ? static_cast<LRESULT>(window->title.size()) : 0;
}

}  // namespace

// Sets *result to 0 first, so cases that only return true answer 0; returns whether the message
// was handled here.
bool HandleByDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  // A window backed by a widget of its own hands its input to it.
  if (AnyHostedWindow() && HandleHostedInputByDefault(hwnd, message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_ERASEBKGND:
      *result = EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Nothing is drawn; the BeginPaint/EndPaint pair alone answers the paint request.
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return true;
    }
    case WM_PRINTCLIENT:
      return true;
    case WM_QUERYENDSESSION:
      *result = TRUE;  // nothing holds the end back
      return true;
    case WM_SETCURSOR:
      *result = SetCursorByDefault(hwnd, wParam, lParam);
      return true;
    case WM_WINDOWPOSCHANGED:
      // The hosted widget is placed before WM_MOVE and WM_SIZE reach the window.
      if (AnyHostedWindow()) PlaceHostedWidget(hwnd);
      WindowPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
      return true;
    case WM_SETTEXT:
      *result = SetText(hwnd, reinterpret_cast<LPCWSTR>(lParam));
      return true;
    case WM_GETTEXT:
      *result = GetText(hwnd, wParam, reinterpret_cast<LPWSTR>(lParam));
      return true;
    case WM_GETTEXTLENGTH:
      *result = GetTextLength(hwnd);
      return true;
    case WM_ACTIVATE:
      // On activation, unless minimized, the focus moves to the window only when it is not already
      // on the window or one of its descendants.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) {
        HWND focus = GetFocus();
        if (focus != hwnd && !IsChild(hwnd, focus)) SetFocus(hwnd);
      }
      return true;
    case WM_MOUSEWHEEL:
      // Unhandled wheel turns go up to the parent.
      if (HWND parent = GetParent(hwnd); parent && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
        *result = SendMessageW(parent, message, wParam, lParam);
      return true;
    default:
      return HandleFrameByDefault(hwnd, message, wParam, lParam, result);
  }
}

}  // namespace quorla
