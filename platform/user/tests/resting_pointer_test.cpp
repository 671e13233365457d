// The pointer at rest while windows change under it: the window under it
// gets WM_SETCURSOR and WM_MOUSEMOVE as if the pointer had moved, and no
// window hears of changes away from the pointer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <vector>

#include "toolkit_input.h"
#include "window_access.h"
#include "window_test_support.h"

namespace {

using quorla_test::SendMouse;
using quorla_test::WindowLog;

// Every window made here is a top-level popup. Passing a style without WS_VISIBLE, such as 0,
// makes the window start hidden so a case can show it as its change.
HWND Popup(int x, int y, int w, int h, DWORD style = WS_VISIBLE, DWORD exStyle = 0) {
  return quorla_test::MakeTopLevel(WS_POPUP | style, x, y, w, h, u"QuorlaTestWindow", exStyle);
}

// A window from (100, 100) to (300, 300) with the pointer resting over it
// at (150, 150), and a second window, `other`, that the case places.
struct Desk {
  // Screen coordinates. Against `under` at (100, 100) this is client (50, 50), the point a case
  // expects when `under` ends up beneath the pointer unmoved.
  static constexpr QPoint kPointer{150, 150};
  WindowLog log;
  // A `child`, when a case makes one, belongs to `under` and is destroyed along with it, so the
  // destructor does not list it.
  HWND under = nullptr, other = nullptr, child = nullptr;

  Desk() {
    under = Popup(100, 100, 200, 200);
    quorla_test::DrainMessages();
    // Puts the pointer at rest over `under` before any case changes the windows. Before later
    // drops the messages this move causes.
    SendMouse(under, QEvent::MouseMove, kPointer, Qt::NoButton);
    quorla_test::DrainMessages();
  }
  ~Desk() {
    // `other` goes first. IsWindow skips a handle a case has already destroyed, as "the window
    // over it destroyed" does.
    for (HWND hwnd : {other, under})
      if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  }

  // Sets a window up out of the case's sight.
  void Before(const std::function<void()>& setUp) {
    setUp();
    quorla_test::DrainMessages();
    // Every case calls Before, even with an empty set-up, so the constructor's move and the
    // set-up's own messages never reach Moves.
    log.Clear();
  }

  // One WM_MOUSEMOVE from the log, with its client coordinates taken from lParam.
  struct Move {
    HWND hwnd;
    int x, y;
    bool cursorFirst;  // WM_SETCURSOR for the window came just before
  };
  // For each WM_MOUSEMOVE, walks back to the nearest earlier WM_SETCURSOR sent to the same window,
  // stopping at any earlier WM_MOUSEMOVE. cursorFirst holds only when that WM_SETCURSOR's wParam
  // names the window itself.
  std::vector<Move> Moves() const {
    std::vector<Move> moves;
    for (size_t i = 0; i < log.seen.size(); ++i) {
      const auto& s = log.seen[i];
      if (s.message != WM_MOUSEMOVE) continue;
      bool cursorFirst = false;
      // Visits j from i - 1 down to 0; testing j-- > 0 first keeps the unsigned index from
      // wrapping below zero.
      for (size_t j = i; j-- > 0;) {
        if (log.seen[j].message == WM_SETCURSOR && log.seen[j].hwnd == s.hwnd) {
          cursorFirst = reinterpret_cast<HWND>(log.seen[j].wParam) == s.hwnd;
          break;
        }
        // A move to any window ends the search, so one WM_SETCURSOR is never credited to two
        // moves.
        if (log.seen[j].message == WM_MOUSEMOVE) break;
      }
      moves.push_back({s.hwnd, GET_X_LPARAM(s.lParam), GET_Y_LPARAM(s.lParam), cursorFirst});
    }
    return moves;
  }
};

TEST(RestingPointer, TheWindowUnderTheRestingPointerHearsOfEveryChangeThere) {
  // kNobody marks the changes after which no window may get a move at all.
  enum Target { kUnder, kOther, kChild, kNobody };
  struct Case {
    const char* what;
    std::function<void(Desk&)> setUp;
    std::function<void(Desk&)> change;
    Target target;
    // Each is the pointer (150, 150) less the target's new screen origin. A window shown at (140,
    // 140) gets (10, 10), and one moved to (120, 130) gets (30, 20). The child at (40, 40) in
    // `under`, so at (140, 140) on screen, gets (10, 10).
    int x, y;  // the target's client coordinates
  } cases[] = {
      {"a window shown over it", [](Desk& d) { d.other = Popup(140, 140, 50, 50, 0); },
       [](Desk& d) { ShowWindow(d.other, SW_SHOWNA); }, kOther, 10, 10},
      {"the window over it hidden", [](Desk& d) { d.other = Popup(140, 140, 50, 50); },
       [](Desk& d) { ShowWindow(d.other, SW_HIDE); }, kUnder, 50, 50},
      {"the window over it destroyed", [](Desk& d) { d.other = Popup(140, 140, 50, 50); },
       [](Desk& d) { DestroyWindow(d.other); }, kUnder, 50, 50},
      {"a window moved over it", [](Desk& d) { d.other = Popup(400, 400, 50, 50); },
       [](Desk& d) { SetWindowPos(d.other, nullptr, 120, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       kOther, 30, 20},
      {"the window over it moved away", [](Desk& d) { d.other = Popup(140, 140, 50, 50); },
       [](Desk& d) { SetWindowPos(d.other, nullptr, 400, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       kUnder, 50, 50},
      {"the window under it moved along", [](Desk&) {},
       [](Desk& d) { SetWindowPos(d.under, nullptr, 110, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       kUnder, 40, 30},
      {"a window grown over it", [](Desk& d) { d.other = Popup(100, 100, 20, 20); },
       [](Desk& d) { SetWindowPos(d.other, nullptr, 0, 0, 80, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); },
       kOther, 50, 50},
      {"the window under it raised over another", [](Desk& d) { d.other = Popup(140, 140, 50, 50); },
       [](Desk& d) { SetWindowPos(d.under, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); },
       kUnder, 50, 50},
      {"a child shown under it", [](Desk& d) { d.child = quorla_test::MakeChild(d.under, 0, 40, 40, 20, 20); },
       [](Desk& d) { ShowWindow(d.child, SW_SHOWNA); }, kChild, 10, 10},
      // Away from the pointer, or nothing changed under it: nothing.
      {"a window shown elsewhere", [](Desk& d) { d.other = Popup(400, 400, 50, 50, 0); },
       [](Desk& d) { ShowWindow(d.other, SW_SHOWNA); }, kNobody, 0, 0},
      {"a window moved elsewhere", [](Desk& d) { d.other = Popup(400, 400, 50, 50); },
       [](Desk& d) { SetWindowPos(d.other, nullptr, 500, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       kNobody, 0, 0},
      {"a hidden window moved over it", [](Desk& d) { d.other = Popup(400, 400, 50, 50, 0); },
       [](Desk& d) { SetWindowPos(d.other, nullptr, 140, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       kNobody, 0, 0},
      {"a tip, which the pointer goes through, shown over it",
       [](Desk& d) { d.other = Popup(140, 140, 50, 50, 0, WS_EX_TRANSPARENT | WS_EX_TOPMOST); },
       [](Desk& d) { ShowWindow(d.other, SW_SHOWNA); }, kNobody, 0, 0},
      {"the window under it raised where it is already on top", [](Desk&) {},
       [](Desk& d) { SetWindowPos(d.under, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); },
       kNobody, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    // The set-up runs inside Before so its messages are cleared, and only c.change is judged.
    desk.Before([&] { c.setUp(desk); });
    c.change(desk);
    quorla_test::DrainMessages();
    const auto moves = desk.Moves();
    if (c.target == kNobody) {
      // gtest builds the streamed message only when the expectation fails, so front() is read only
      // when there is at least one move.
      EXPECT_TRUE(moves.empty()) << moves.size() << " moves, the first to " << moves.front().hwnd;
      continue;
    }
    const HWND target = c.target == kUnder ? desk.under : c.target == kOther ? desk.other : desk.child;
    // A change under the pointer must give exactly one move, to the window now under it. ASSERT
    // ends the case before moves[0] is read on a wrong count.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, target);
    EXPECT_EQ(moves[0].x, c.x);
    EXPECT_EQ(moves[0].y, c.y);
    EXPECT_TRUE(moves[0].cursorFirst) << "WM_SETCURSOR goes before the move";
  }
}

TEST(RestingPointer, APointerThatLeftTheProgramsWindowsMovesNothingUntilAWindowShowsItEntered) {
  Desk desk;
  // Sends a bare enter or leave event straight to the toolkit widget of the window, as the
  // windowing system would report a crossing.
  auto toWidget = [](HWND hwnd, QEvent::Type type) {
    QEvent event(type);
    QCoreApplication::sendEvent(quorla::WidgetOfWindow(hwnd), &event);
  };
  // After this Leave the pointer counts as outside the program, so the window shown next where it
  // rests gets no move.
  toWidget(desk.under, QEvent::Leave);
  // The popup starts hidden and is made inside Before, so only showing it is judged.
  desk.Before([&] { desk.other = Popup(140, 140, 50, 50, 0); });
  ShowWindow(desk.other, SW_SHOWNA);
  quorla_test::DrainMessages();
  EXPECT_TRUE(desk.Moves().empty()) << "the pointer is somewhere the program cannot see";
  // The windowing system tells the new window that the pointer is over it.
  toWidget(desk.other, QEvent::Enter);
  quorla_test::DrainMessages();
  const auto moves = desk.Moves();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].hwnd, desk.other);
  // 10 is the pointer's x of 150 less the new window's left edge of 140.
  EXPECT_EQ(moves[0].x, 10);
}

}  // namespace
