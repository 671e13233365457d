#pragma once
// Dragging a window with the mouse, for tests that must know where it ends.
//
// A program's move loop follows the pointer from where the pointer was when
// the loop started, as a person's drag does. On a busy machine the loop may
// start after the pointer began to move, and the window then moves by less
// than the pointer's travel. So the drag goes in steps no two pairs of which
// lie the same distance apart, and after each step it waits (a generous
// bound) until the window follows before it takes the next. The window can
// only have followed from a step before the one after which it was first
// seen moving, and each such step leaves it at a place of its own, which no
// other step passes: the places it may end at are known exactly. On a quiet
// machine the window follows from the press and must end moved by the
// whole travel.
#include <functional>
#include <optional>
#include <string>

#include "desktop.h"

namespace quorla_desktop {

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const ScreenPoint& other) const { return !(*this == other); }
};

// Where the dragged window is now; nothing while that cannot be told.
using WindowPlace = std::function<std::optional<ScreenPoint>()>;

// Presses the left button at from, moves the pointer by travel in steps,
// releases it, and waits until the window lies where the drag leaves it.
// Gives that place; nothing, with the reason, when the window never
// followed the pointer or ended elsewhere.
std::optional<ScreenPoint> DragWindow(const Desktop& desktop, ScreenPoint from, ScreenPoint travel,
                                      const WindowPlace& place, std::string* error);

}  // namespace quorla_desktop
