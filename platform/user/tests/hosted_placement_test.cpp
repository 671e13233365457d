// A hosted widget follows its window at every turn of the loop, yet a turn
// in which nothing moved (a tab strip's timer ticking over a page at rest)
// does no placement at all. Seen by moving the widget behind the layer's
// back: ticks without a change leave it there; the first change of any kind
// that can move or cover a window puts it back where its window is.
#include <gtest/gtest.h>

#include <QWidget>

#include "hosted_widgets_qt.h"
#include "window_test_support.h"
#include "win/regions.h"

namespace {

using quorla_test::WindowLog;

// A main window with a strip whose child is the page, as the browser's tab
// strip holds its views. Small windows: a larger image is converted for the
// screen on Qt's own pooled threads, which ThreadSanitizer cannot follow.
class HostedPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = quorla_test::MakeTopLevel(WS_POPUP | WS_VISIBLE, 40, 40, 120, 120);
    strip_ = quorla_test::MakeChild(top_, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 120, 120);
    page_ = quorla_test::MakeChild(strip_, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 32, 120, 88);
    widget_ = new QWidget;
    quorla::HostWidget(page_, widget_);
    quorla_test::DrainMessages();
  }
  void TearDown() override {
    DestroyWindow(top_);
    quorla_test::DrainMessages();
    delete widget_;
  }

  // Turns the loop until the strip's timer has ticked that often.
  void Ticks(WindowLog& log, size_t count) {
    log.Clear();
    SetTimer(strip_, 1, 5, nullptr);
    for (int rounds = 0; log.Of(strip_, WM_TIMER).size() < count && rounds < 2000; ++rounds) {
      MSG msg;
      if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      else MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    KillTimer(strip_, 1);
    ASSERT_GE(log.Of(strip_, WM_TIMER).size(), count);
  }

  HWND top_ = nullptr, strip_ = nullptr, page_ = nullptr;
  QWidget* widget_ = nullptr;
};

TEST_F(HostedPlacement, TicksWithoutAChangeLeaveTheWidgetAndAnyChangePlacesItAgain) {
  const QRect stray(5, 5, 10, 10);
  struct Case {
    const char* name;
    std::function<void(HWND top, HWND strip, HWND page)> change;
    QRect expected;  // in the top-level window's coordinates
  } const cases[] = {
      {"nothing changed", [](HWND, HWND, HWND) {}, stray},
      {"the main window resized",
       [](HWND top, HWND, HWND) { SetWindowPos(top, nullptr, 0, 0, 125, 125, SWP_NOMOVE | SWP_NOZORDER); },
       QRect(0, 32, 120, 88)},
      {"the page moved and sized",
       [](HWND, HWND, HWND page) { SetWindowPos(page, nullptr, 0, 40, 110, 70, SWP_NOZORDER); },
       QRect(0, 40, 110, 70)},
      {"a tab's new view made and shown",
       [](HWND, HWND strip, HWND) {
         HWND view = quorla_test::MakeChild(strip, WS_CHILD, 0, 32, 120, 88);
         ShowWindow(view, SW_SHOW);
         DestroyWindow(view);
       },
       QRect(0, 32, 120, 88)},
      {"a sibling's region set",
       [](HWND, HWND strip, HWND) {
         HWND bar = quorla_test::MakeChild(strip, WS_CHILD, 0, 0, 50, 50);
         SetWindowRgn(bar, CreateRectRgn(0, 0, 10, 10), FALSE);
         DestroyWindow(bar);
       },
       QRect(0, 32, 120, 88)},
      {"the page's style changed",
       [](HWND, HWND, HWND page) {
         SetWindowLongPtrW(page, GWL_STYLE, GetWindowLongPtrW(page, GWL_STYLE) | WS_TABSTOP);
       },
       QRect(0, 32, 120, 88)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowLog log;
    SetWindowPos(page_, nullptr, 0, 32, 120, 88, SWP_NOZORDER);
    SetWindowPos(top_, nullptr, 0, 0, 120, 120, SWP_NOMOVE | SWP_NOZORDER);
    Ticks(log, 2);
    ASSERT_EQ(widget_->geometry(), QRect(0, 32, 120, 88)) << "placed before the case";

    widget_->setGeometry(stray);
    c.change(top_, strip_, page_);
    Ticks(log, 3);
    EXPECT_EQ(widget_->geometry(), c.expected);
  }
}

TEST_F(HostedPlacement, AHiddenPageTakesItsWidgetOffAtTheNextTurn) {
  WindowLog log;
  Ticks(log, 1);
  ASSERT_TRUE(widget_->isVisible());
  ShowWindow(page_, SW_HIDE);
  Ticks(log, 1);
  EXPECT_FALSE(widget_->isVisible());
  ShowWindow(page_, SW_SHOW);
  Ticks(log, 1);
  EXPECT_TRUE(widget_->isVisible());
}

}  // namespace
