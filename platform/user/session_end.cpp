#include "session_end.h"

#include <memory>
#include <vector>

#include "window_table.h"
#include "win/messages.h"
#include "win/process_exit.h"
#include "win/threads.h"
#include "win/window_objects.h"

namespace quorla {
namespace {

bool IsTopLevelOf(const WindowRecord& window, const void* thread) {
  return window.alive && !window.destroying && !window.messageOnly && !window.parent &&
         window.threadId == *static_cast<const DWORD*>(thread);
}

std::vector<HWND> TopLevelWindowsOfThisThread() {
  const DWORD thread = GetCurrentThreadId();
  std::vector<HWND> windows;
  for (const auto& record : WindowsWhere(&IsTopLevelOf, &thread)) windows.push_back(record->handle);
  return windows;
}

}  // namespace

void EndSessionOfThread(LPARAM reason, int exitCode) {
  const std::vector<HWND> windows = TopLevelWindowsOfThisThread();
  // Asked first, told then: a signal is no request that a window may turn
  // down, so the answers are not looked at.
  for (HWND window : windows)
    if (IsWindow(window)) SendMessageW(window, WM_QUERYENDSESSION, 0, reason);
  for (HWND window : windows)
    if (IsWindow(window)) SendMessageW(window, WM_ENDSESSION, TRUE, reason);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
  for (;;) {
  }
}

}  // namespace quorla
