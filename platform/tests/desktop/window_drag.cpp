#include "window_drag.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <vector>

#include "wait_until.h"

namespace quorla_desktop {
namespace {

// The steps, in fiftieths of the travel from the press: no two pairs of
// them lie the same distance apart (a Golomb ruler), so each step the
// window may follow from leaves it at a place of its own.
constexpr int kMarks[] = {0, 3, 12, 27, 50};
constexpr int kWhole = 50;
constexpr int kSteps = static_cast<int>(std::size(kMarks));

std::string Text(ScreenPoint p) { return std::to_string(p.x) + ", " + std::to_string(p.y); }

}  // namespace

std::optional<ScreenPoint> DragWindow(const Desktop& desktop, ScreenPoint from, ScreenPoint travel,
                                      const WindowPlace& place, std::string* error) {
  const auto fail = [&](const std::string& why) -> std::optional<ScreenPoint> {
    if (error) *error = why;
    return std::nullopt;
  };
  const std::optional<ScreenPoint> start = place();
  if (!start) return fail("the window's place is unknown");
  const auto pointerAt = [&](int step) {
    return ScreenPoint{from.x + travel.x * kMarks[step] / kWhole, from.y + travel.y * kMarks[step] / kWhole};
  };

  if (!desktop.MoveMouse(from.x, from.y) || !desktop.Press(1)) return fail("xdotool could not press");
  int seenFollowing = 0;  // the step after which the window was first seen away from its start
  for (int step = 1; step < kSteps; ++step) {
    const ScreenPoint pointer = pointerAt(step);
    if (!desktop.MoveMouse(pointer.x, pointer.y)) {
      desktop.Release(1);
      return fail("xdotool could not move the pointer");
    }
    if (seenFollowing == 0 && WaitUntil([&] {
          const std::optional<ScreenPoint> now = place();
          return now && *now != *start;
        }, std::chrono::seconds(20)))
      seenFollowing = step;
  }
  if (!desktop.Release(1)) return fail("xdotool could not release");
  if (seenFollowing == 0) return fail("the window never followed the pointer from " + Text(*start));

  std::vector<ScreenPoint> ends;
  const ScreenPoint last = pointerAt(kSteps - 1);
  for (int step = 0; step < seenFollowing; ++step) {
    const ScreenPoint grab = pointerAt(step);
    ends.push_back({start->x + last.x - grab.x, start->y + last.y - grab.y});
  }
  std::optional<ScreenPoint> now;
  if (WaitUntil([&] {
        now = place();
        return now && std::find(ends.begin(), ends.end(), *now) != ends.end();
      }, std::chrono::seconds(60)))
    return now;
  std::string expected;
  for (const ScreenPoint& end : ends) expected += (expected.empty() ? "" : " or ") + Text(end);
  return fail("the window moved from " + Text(*start) + " to " + (now ? Text(*now) : "nowhere known") + ", not to " +
              expected);
}

}  // namespace quorla_desktop
