#pragma once
// The pointer at rest while windows change under it. The window under the
// pointer gets a mouse move (with the WM_SETCURSOR that goes before it) when
// what lies under the pointer changes: a window shown, hidden, moved,
// resized, raised or destroyed there, as if the pointer had moved. So hover
// states follow a window that appears under a pointer that has not moved:
// a control that counts a click only while hovered takes the first click.
// Nothing is sent for changes away from the pointer. The moves are made on
// the windows' thread at its loop's next turn, behind the messages posted
// before, for that thread's windows on the screen.
#include <QRegion>

#include "win/types.h"

namespace quorla {

// A window of the given thread changed within the area (screen
// coordinates). Any thread.
void NoteChangeUnderPointer(DWORD windowThread, const QRegion& screenArea);
// The pointer came over a window of the process without moving (a window
// appeared under it): the window under it hears of it at the next turn.
void NotePointerEntered();
// The loop's turn: when the pointer rests over a window of the process,
// inside an area noted since the last turn, queues a mouse move at the
// pointer. A pointer that left the process's windows rests elsewhere, over
// what the process cannot see: nothing then, until it enters again.
void MovePointerOverChanges();

}  // namespace quorla
