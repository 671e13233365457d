// What a child window leaves when it goes, moves, shrinks or sinks: every
// window that shows there again paints it, siblings and their children
// included, in the order that leaves the topmost pixels on top.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

using quorla_test::PixelOf;
using quorla_test::WindowLog;

constexpr COLORREF kFrame = RGB(128, 128, 128);
constexpr COLORREF kBar = RGB(0, 0, 255);
constexpr COLORREF kButton = RGB(255, 255, 0);
constexpr COLORREF kRow = RGB(0, 160, 0);
constexpr COLORREF kList = RGB(255, 0, 0);

// A main window (WS_CLIPCHILDREN) with a favourites bar (holding a button)
// and a tab row side by side below its caption, and a drop-down list over
// all three, made last so it lies on top, as the site chooser does:
//
//   frame 200 x 120; bar (0,20)-(200,46) with a button at (140,2) 20 x 20;
//   row (0,46)-(200,73); list (100,10)-(180,80).
//
// Every window fills its client area with its colour when it paints.
struct Layout {
  WindowLog log;
  HWND frame = nullptr, bar = nullptr, button = nullptr, row = nullptr, list = nullptr;
  std::map<HWND, COLORREF> colours;
  std::vector<HWND> painted;

  Layout() {
    log.handlers[WM_PAINT] = [this](HWND hwnd, UINT, WPARAM, LPARAM) -> LRESULT {
      painted.push_back(hwnd);
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(colours[hwnd]);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &paint);
      return 0;
    };
    log.handlers[WM_ERASEBKGND] = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; };
    frame = quorla_test::MakeTopLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 120);
    const DWORD childStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    bar = quorla_test::MakeChild(frame, childStyle, 0, 20, 200, 26);
    button = quorla_test::MakeChild(bar, childStyle, 140, 2, 20, 20);
    row = quorla_test::MakeChild(frame, childStyle, 0, 46, 200, 27);
    list = quorla_test::MakeChild(frame, childStyle, 100, 10, 80, 70);
    colours = {{frame, kFrame}, {bar, kBar}, {button, kButton}, {row, kRow}, {list, kList}};
    quorla_test::DrainMessages();
    painted.clear();
  }
  ~Layout() { DestroyWindow(frame); }
};

// Points of the frame's client area and what a fresh paint shows there once
// the list is gone from them.
struct Probe {
  int x, y;
  COLORREF beneath;
};
const Probe kUnderTheList[] = {
    {150, 15, kFrame}, {110, 30, kBar}, {150, 30, kButton}, {150, 60, kRow}, {150, 76, kFrame},
};

TEST(UncoveredAreas, WhatTheListLeavesIsPaintedAgainByEveryWindowBeneathItParentFirst) {
  struct Case {
    const char* what;
    std::function<void(Layout&)> change;
    bool listPaints;             // the list paints itself again (at its new place or size)
    std::vector<int> stillList;  // indexes of probes the list still covers
    bool topStaysList;           // the list still covers its top rows
  } cases[] = {
      {"hidden", [](Layout& l) { ShowWindow(l.list, SW_HIDE); }, false, {}, false},
      {"destroyed", [](Layout& l) { DestroyWindow(l.list); }, false, {}, false},
      {"moved down, off its old place but its bottom",
       [](Layout& l) { SetWindowPos(l.list, nullptr, 100, 74, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, true, {4}, false},
      {"shrunk to its top",
       [](Layout& l) { SetWindowPos(l.list, nullptr, 0, 0, 80, 4, SWP_NOMOVE | SWP_NOZORDER); }, true, {}, true},
      {"cut to its top by a window region", [](Layout& l) { SetWindowRgn(l.list, CreateRectRgn(0, 0, 80, 4), TRUE); },
       true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout layout;
    c.change(layout);
    quorla_test::DrainMessages();
    for (size_t i = 0; i < std::size(kUnderTheList); ++i) {
      const Probe& p = kUnderTheList[i];
      const bool list = std::find(c.stillList.begin(), c.stillList.end(), static_cast<int>(i)) != c.stillList.end();
      EXPECT_EQ(PixelOf(layout.frame, p.x, p.y), list ? kList : p.beneath) << p.x << "," << p.y;
    }
    EXPECT_EQ(PixelOf(layout.frame, 110, 12), c.topStaysList ? kList : kFrame);
    // The windows beneath paint, the lower ones first, and the list last.
    std::vector<HWND> order{layout.frame, layout.bar, layout.button, layout.row};
    if (c.listPaints) order.push_back(layout.list);
    EXPECT_EQ(layout.painted, order);
  }
}

TEST(UncoveredAreas, NothingElsePaintsForAChangeThatUncoversNothing) {
  struct Case {
    const char* what;
    std::function<void(Layout&)> change;
  } cases[] = {
      {"a hidden list moved", [](Layout& l) {
         ShowWindow(l.list, SW_HIDE);
         quorla_test::DrainMessages();
         l.painted.clear();
         SetWindowPos(l.list, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
       }},
      {"the list grown", [](Layout& l) { SetWindowPos(l.list, nullptr, 0, 0, 90, 80, SWP_NOMOVE | SWP_NOZORDER); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout layout;
    c.change(layout);
    quorla_test::DrainMessages();
    for (HWND beneath : {layout.frame, layout.bar, layout.button, layout.row})
      EXPECT_EQ(std::count(layout.painted.begin(), layout.painted.end(), beneath), 0);
  }
}

TEST(UncoveredAreas, AChildThatChangesPlaceAmongItsSiblingsIsPaintedOverWhereItNowLiesBelow) {
  struct Case {
    const char* what;
    HWND Layout::*moved;
    HWND insertAfter;
    COLORREF at150x30;  // over the bar's button, under the list
    COLORREF at150x60;  // over the row, under the list
    std::vector<HWND Layout::*> painted;
  } cases[] = {
      {"the list sent to the bottom", &Layout::list, HWND_BOTTOM, kButton, kRow,
       {&Layout::bar, &Layout::button, &Layout::row}},
      {"the row brought to the top", &Layout::row, HWND_TOP, kList, kRow, {&Layout::row}},
      {"the list brought to the top, where it is", &Layout::list, HWND_TOP, kList, kList, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout layout;
    SetWindowPos(layout.*c.moved, c.insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    quorla_test::DrainMessages();
    EXPECT_EQ(PixelOf(layout.frame, 150, 30), c.at150x30);
    EXPECT_EQ(PixelOf(layout.frame, 150, 60), c.at150x60);
    std::vector<HWND> expected;
    for (HWND Layout::*w : c.painted) expected.push_back(layout.*w);
    EXPECT_EQ(layout.painted, expected);
  }
}

TEST(UncoveredAreas, OverlappingSiblingsPaintTheLowerFirstWhateverTheirAge) {
  // Two siblings that do not clip each other: the one made first is raised
  // over the other, so its handle is the older one but it lies on top.
  Layout layout;
  for (HWND child : {layout.bar, layout.row, layout.list})
    SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) & ~WS_CLIPSIBLINGS);
  SetWindowPos(layout.bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  quorla_test::DrainMessages();
  layout.painted.clear();
  RedrawWindow(layout.frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  quorla_test::DrainMessages();
  EXPECT_EQ(layout.painted,
            (std::vector<HWND>{layout.frame, layout.row, layout.list, layout.bar, layout.button}));
  EXPECT_EQ(PixelOf(layout.frame, 150, 30), kButton) << "the bar on top, its button over it";
  EXPECT_EQ(PixelOf(layout.frame, 110, 30), kBar);
  EXPECT_EQ(PixelOf(layout.frame, 150, 60), kList) << "the list over the row";
}

}  // namespace
