// Creating, destroying and finding windows; per-window values.
#include <algorithm>
#include <cstring>
#include <utility>

#include "capture.h"
#include "message_queue.h"
#include "minmax_info.h"
#include "remote_windows.h"
#include "window_frame_style.h"
#include "window_handles.h"
#include "window_lifetime.h"
#include "window_placement.h"
#include "window_publishing.h"
#include "window_tree.h"
#include "window_table.h"
#include "win/last_error.h"
#include "win/messages.h"
#include "win/strings.h"
#include "win/threads.h"
#include "win/window_objects.h"
#include "win/window_state.h"

namespace {

// The handle GetDesktopWindow returns. IsWindow accepts it even though no record in the window
// table backs it.
const HWND kDesktopWindow = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x10000));

// Finds a window of this process only. On a miss it sets ERROR_INVALID_WINDOW_HANDLE, so callers
// can simply return their failure value.
std::shared_ptr<quorla::WindowRecord> LiveWindow(HWND hwnd) {
  auto record = quorla::FindWindowRecord(hwnd);
  if (!record) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return record;
}

}  // namespace

namespace {

constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;

// The rectangle a window has until an overlapped window's own is worked out
// (minmax_info.h): CW_USEDEFAULT is the origin and no size.
RECT InitialRect(int x, int y, int width, int height) {
  // CW_USEDEFAULT in x also discards y, and in width also discards height; negative sizes become
  // 0.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  width = std::max(0, width);
  height = std::max(0, height);
  // The sums are done in 64 bits before narrowing; for example, (10, 20, 100, 50) gives left 10,
  // top 20, right 110, bottom 70.
  return RECT{x, y, static_cast<LONG>(static_cast<long long>(x) + width),
              static_cast<LONG>(static_cast<long long>(y) + height)};
}

// A hook that SetThreadCreationHook leaves for the next window this thread creates.
struct PendingCreationHook {
  quorla::CreationHook hook = nullptr;
  void* context = nullptr;
};
thread_local PendingCreationHook t_creationHook;

}  // namespace

// Replaces any hook still pending on this thread; a null hook cancels it.
void quorla::SetThreadCreationHook(CreationHook hook, void* context) { t_creationHook = {hook, context}; }

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
  auto windowClass = quorla::FindClass(className);
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // A message-only window gets neither a parent nor an owner, and its parent is not checked with
  // IsWindow.
  const bool messageOnly = parent == HWND_MESSAGE;
  if (parent && !messageOnly && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const bool child = (style & WS_CHILD) != 0;
  // A child needs a parent, and HWND_MESSAGE counts as one here.
  if (child && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // Overlapped windows always have a caption.
  const bool overlapped = !child && !(style & WS_POPUP) && !messageOnly;
  // This changed style is also what WM_NCCREATE and WM_CREATE see in CREATESTRUCTW.
  if (overlapped) style |= WS_CAPTION;
  auto record = std::make_shared<quorla::WindowRecord>();
  record->windowClass = windowClass;
  record->threadId = GetCurrentThreadId();
  record->queue = quorla::CurrentThreadQueue();
  // A child's parent argument is its parent, while for a popup or an overlapped window the same
  // argument becomes its owner.
  record->parent = child && !messageOnly ? parent : nullptr;
  record->owner = !child && !messageOnly ? parent : nullptr;
  record->messageOnly = messageOnly;
  record->procedure = windowClass->info.lpfnWndProc;
  record->instance = instance;
  // A window shows only once it exists: ShowWindow below.
  record->style = style & ~WS_VISIBLE;
  record->exStyle = exStyle;
  record->id = reinterpret_cast<LONG_PTR>(menu);
  record->title = windowName ? windowName : u"";
  // The class's cbWndExtra bytes, zeroed, back the non-negative indexes of GetWindowLongPtrW and
  // SetWindowLongPtrW.
  record->extraBytes.assign(static_cast<size_t>(windowClass->info.cbWndExtra), 0);
  record->ui.rect = InitialRect(x, y, width, height);
  record->ui.restoreRect = record->ui.rect;
  {
    std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
    // The z-order counter is read under the table lock so that two threads creating windows at
    // once get different values.
    record->ui.zorder = quorla::NextZOrderLocked();
  }
  quorla::AdjustClassWindowCount(windowClass, +1);
  HWND hwnd = quorla::InsertWindow(record);
  // std::exchange clears the pending hook before it runs, so it fires exactly once, for this
  // window, even if the hook itself creates windows.
  if (PendingCreationHook pending = std::exchange(t_creationHook, {}); pending.hook) {
    pending.hook(hwnd, pending.context);
  }

  // The window's first message: an overlapped window's size is held within
  // its tracking sizes, and its default place and size are worked out.
  if (overlapped) {
    RECT rect = quorla::OverlappedCreationRect(hwnd, x, y, width, height);
    // Working out the rectangle sends the window messages, and its procedure may destroy it.
    if (!IsWindow(hwnd)) return nullptr;
    std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
    record->ui.rect = record->ui.restoreRect = rect;
  }

  CREATESTRUCTW create{};
  create.lpCreateParams = parameter;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cx = record->ui.rect.right - record->ui.rect.left;
  create.cy = record->ui.rect.bottom - record->ui.rect.top;
  create.x = record->ui.rect.left;
  create.y = record->ui.rect.top;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  LPARAM createParam = reinterpret_cast<LPARAM>(&create);
  // WM_NCCREATE returning 0, or WM_CREATE returning -1, rejects the window. It is destroyed if
  // still alive and the call fails with ERROR_INVALID_PARAMETER.
  if (!SendMessageW(hwnd, WM_NCCREATE, 0, createParam) || SendMessageW(hwnd, WM_CREATE, 0, createParam) == -1) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Message-only windows get no WM_SIZE, WM_MOVE or showing. Each step checks IsWindow again
  // because every send can destroy the window.
  if (!messageOnly && IsWindow(hwnd)) {
    WPARAM kind;
    LPARAM size;
    quorla::SizeMessageParameters(hwnd, &kind, &size);
    SendMessageW(hwnd, WM_SIZE, kind, size);
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_MOVE, 0, quorla::MoveMessageParameter(hwnd));
    // Uses the caller's style, since the record's style had WS_VISIBLE cleared.
    if ((style & WS_VISIBLE) && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
  }
  // A window procedure may destroy its window while it is being made.
  if (!IsWindow(hwnd)) return nullptr;
  // Reached only by a window that survived its creation messages.
  quorla::PublishWindowChange(hwnd);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  auto record = LiveWindow(hwnd);
  if (!record) return FALSE;
  // Only the thread that created a window may destroy it; any other thread gets
  // ERROR_ACCESS_DENIED.
  if (record->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
    // A second call from within WM_DESTROY or WM_NCDESTROY returns TRUE without starting the
    // teardown again.
    if (record->destroying) return TRUE;  // called again from its own WM_DESTROY
    record->destroying = true;
  }
  quorla::ForgetCaptureOf(hwnd);
  quorla::TakeOffScreen(hwnd);
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  // Children and owned windows are collected after WM_DESTROY and destroyed before this window's
  // WM_NCDESTROY, one level at a time through the recursion.
  auto dependents = quorla::WindowsWhere(
      [](const quorla::WindowRecord& candidate, const void* parent) {
        return candidate.parent == parent || candidate.owner == parent;
      },
      hwnd);
  for (auto& dependent : dependents) DestroyWindow(dependent->handle);
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  quorla::RemoveWindow(hwnd);
  // The queue is held weakly and may already be gone; queued posts to the dead handle are dropped.
  if (auto queue = record->queue.lock()) queue->DropMessagesFor(hwnd);
  quorla::ReleaseScreenResources(*record);
  // Published after the record is removed, so listeners see the window gone.
  quorla::PublishWindowChange(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  // Local windows are checked before remote ones.
  if (hwnd == kDesktopWindow || quorla::FindWindowRecord(hwnd)) return TRUE;
  return quorla::LookUpRemoteWindow(hwnd) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  auto record = LiveWindow(hwnd);
  if (!record) return 0;
  std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(record->procedure);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(record->instance);
    case GWLP_ID:
      return record->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(record->exStyle);
    case GWLP_USERDATA:
      return record->userData;
    default:
      break;
  }
  // Only whole LONG_PTR values inside the extra bytes can be read. With 16 extra bytes and an
  // 8-byte LONG_PTR, index 8 reads bytes 8 to 15, while index 12 fails.
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > record->extraBytes.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  LONG_PTR value;
  // memcpy, because an index need not be aligned.
  std::memcpy(&value, record->extraBytes.data() + index, sizeof(value));
  return value;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  auto record = LiveWindow(hwnd);
  if (!record) return 0;
  // The frame on screen follows the style.
  if (index == GWL_STYLE) return static_cast<LONG_PTR>(quorla::ChangeWindowStyle(hwnd, static_cast<DWORD>(value)));
  std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC:
      previous = reinterpret_cast<LONG_PTR>(record->procedure);
      record->procedure = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(record->instance);
      record->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_ID:
      previous = record->id;
      record->id = value;
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG_PTR>(record->exStyle);
      record->exStyle = static_cast<DWORD>(value);
      // Any extended style change marks the layout as changed.
      quorla::NoteLayoutChangedLocked();  // WS_EX_TOPMOST orders the siblings
      return previous;
    case GWLP_USERDATA:
      previous = record->userData;
      record->userData = value;
      return previous;
    default:
      break;
  }
  // Same bounds rule as GetWindowLongPtrW; on failure nothing is written.
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > record->extraBytes.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::memcpy(&previous, record->extraBytes.data() + index, sizeof(previous));
  std::memcpy(record->extraBytes.data() + index, &value, sizeof(value));
  return previous;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  // Styles are unsigned 32-bit values: WS_POPUP must not spread into the
  // upper half.
  LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value)) : value;
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, wide));
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  // Windows of other processes are looked up first, and their process comes from the handle.
  if (auto remote = quorla::LookUpRemoteWindow(hwnd)) {
    if (processId) *processId = quorla::ProcessOfWindow(hwnd);
    return remote->threadId;
  }
  auto record = LiveWindow(hwnd);
  if (!record) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return record->threadId;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  struct Query {
    std::shared_ptr<quorla::ClassRecord> windowClass;
    LPCWSTR className;
    LPCWSTR windowName;
  } query{className ? quorla::FindClass(className) : nullptr, className, windowName};
  auto found = quorla::WindowsWhere(
      [](const quorla::WindowRecord& record, const void* context) {
        auto& q = *static_cast<const Query*>(context);
        // Only top-level windows are searched: message-only windows and children never match. A
        // null name or class matches any.
        if (record.messageOnly || record.parent) return false;
        if (q.className && record.windowClass != q.windowClass) return false;
        return !q.windowName || record.title == q.windowName;
      },
      &query);
  if (found.empty()) {
    // A class atom means nothing in another process.
    if (className && reinterpret_cast<ULONG_PTR>(className) <= 0xFFFF) return nullptr;
    auto remote = quorla::FindRemoteWindow(className, windowName);
    return remote ? remote->handle : nullptr;
  }
  // The oldest matching window, for a stable answer.
  HWND best = found.front()->handle;
  // Returns the matching window with the lowest handle value.
  for (auto& record : found)
    if (reinterpret_cast<ULONG_PTR>(record->handle) < reinterpret_cast<ULONG_PTR>(best)) best = record->handle;
  return best;
}

HWND GetDesktopWindow() { return kDesktopWindow; }
