#include "resting_pointer.h"

#include <utility>

#include "cursors.h"
#include "input_events.h"
#include "key_state.h"
#include "message_queue.h"
#include "mouse_leave_tracking.h"
#include "ui_loop.h"
#include "win/input.h"
#include "win/threads.h"
#include "win/time.h"

namespace quorla {
namespace {

QRegion& ChangedArea() {
  thread_local QRegion changed;
  return changed;
}

// The mouse buttons and modifiers held now, as a mouse message carries them.
WPARAM HeldKeys() {
  WPARAM keys = 0;
  if (IsKeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (IsKeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (IsKeyDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (IsKeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (IsKeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

}  // namespace

void NoteChangeUnderPointer(DWORD windowThread, const QRegion& screenArea) {
  if (screenArea.isEmpty()) return;
  if (windowThread == GetCurrentThreadId()) {
    ChangedArea() += screenArea;
    return;
  }
  if (auto queue = QueueOfThread(windowThread)) queue->PostTask([screenArea] { ChangedArea() += screenArea; });
}

void NotePointerEntered() {
  NotePointerBackOverWindows();
  ChangedArea() += QRect(-0x3FFFFFFF, -0x3FFFFFFF, 0x7FFFFFFE, 0x7FFFFFFE);
}

void MovePointerOverChanges() {
  QRegion& noted = ChangedArea();
  if (noted.isEmpty()) return;
  const QRegion changed = std::exchange(noted, QRegion());
  if (!ThreadRunsQt() || PointerAwayFromWindows()) return;
  POINT at;
  if (!DesktopPointerPosition(&at)) {
    // Without a desktop's pointer, the input's last position stands for it;
    // before any input there is no pointer to speak of.
    if (!PointerPositionKnown()) return;
    const QPoint last = LastPointerPosition();
    at = POINT{last.x(), last.y()};
  }
  const QPoint pointer(at.x, at.y);
  if (!changed.contains(pointer)) return;
  MouseEvent event;
  event.kind = MouseEvent::Kind::kMove;
  event.screen = pointer;
  event.time = GetTickCount();
  event.keys = HeldKeys();
  QueueMouseEvent(event);
}

}  // namespace quorla
