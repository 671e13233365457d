/*
 * Tests how a child window with WS_EX_TRANSPARENT is drawn and hit-tested inside a parent that has
 * WS_CLIPCHILDREN, and compares it with an opaque child. Each test builds a Caption, changes
 * something (invalidates, moves, adds a sibling) and then checks two things: the order of WM_PAINT
 * calls recorded in painted, and the pixels read back from the parent's DC. The WM_PAINT handler
 * records each window before drawing, so painted reflects the true paint order. Some tests wrap
 * that handler to draw a badge or coloured columns instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "window_test_support.h"
#include "win/blit.h"
#include "win/dib.h"
#include "win/text_draw.h"

namespace {

using quorla_test::WindowLog;

constexpr COLORREF kSkin = RGB(200, 40, 40);   // what the parent paints everywhere
constexpr COLORREF kInk = RGB(0, 0, 160);      // the child's text
constexpr COLORREF kOld = RGB(10, 200, 10);    // what was on screen before

// A parent with WS_CLIPCHILDREN at (0,0)-(200,100) whose WM_PAINT fills its
// whole client area, and a child at (50,30)-(150,60) whose WM_PAINT draws a
// word with a transparent background and whose WM_ERASEBKGND erases nothing,
// as a text link over a caption skin does.
struct Caption {
  WindowLog log;
  HWND parent = nullptr, child = nullptr;
  std::vector<HWND> painted;
  std::u16string word = u"设置 link";

  explicit Caption(DWORD childExStyle) {
    // The same handler serves both windows. Only the parent fills; the child adds text, so any
    // pixel under the child that is not text shows whatever was beneath it.
    log.handlers[WM_PAINT] = [this](HWND hwnd, UINT, WPARAM, LPARAM) -> LRESULT {
      painted.push_back(hwnd);
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT client;
      GetClientRect(hwnd, &client);
      if (hwnd == parent) {
        HBRUSH skin = CreateSolidBrush(kSkin);
        FillRect(dc, &client, skin);
        DeleteObject(skin);
      } else {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kInk);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(dc, word.c_str(), -1, &client, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      }
      EndPaint(hwnd, &paint);
      return 0;
    };
    log.handlers[WM_ERASEBKGND] = [this](HWND hwnd, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // Returning 0 for the child leaves its background untouched. The parent goes to
      // DefWindowProcW and erases normally.
      return hwnd == child ? 0 : DefWindowProcW(hwnd, m, w, l);
    };
    parent = quorla_test::MakeTopLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 100);
    child = CreateWindowExW(childExStyle, u"QuorlaTestWindow", u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 30,
                            100, 30, parent, nullptr, nullptr, nullptr);
    // Pending messages from creation are handled here, so each test starts with both windows
    // already shown.
    quorla_test::DrainMessages();
  }
  // Destroying the parent also destroys the child and any other children a test adds.
  ~Caption() { DestroyWindow(parent); }

  // The child's pixels, row by row, read through the parent in one copy.
  std::vector<DWORD> ChildPixels() const {
    HDC window = GetDC(parent);
    HDC memory = CreateCompatibleDC(window);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 100;
    // A negative height makes the DIB top-down, so pixels[y * 100 + x] is row y of the child
    // counted from its top.
    info.bmiHeader.biHeight = -30;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // (50,30) is the child's corner in the parent's client coordinates, so this 100 x 30 copy is
    // exactly the child's area.
    BitBlt(memory, 0, 0, 100, 30, window, 50, 30, SRCCOPY);
    std::vector<DWORD> pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + 100 * 30);
    // The top byte of each 32-bit pixel is masked off, so comparisons look only at red, green and
    // blue.
    for (DWORD& p : pixels) p &= 0x00FFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(parent, window);
    return pixels;
  }

  // Counts the child's pixels by colour, read through the parent.
  struct Counts {
    int skin = 0, ink = 0, old = 0;
  };
  Counts Count() const {
    Counts n;
    for (int y = 30; y < 60; ++y) {
      for (int x = 50; x < 150; ++x) {
        COLORREF c = quorla_test::PixelOf(parent, x, y);
        n.skin += c == kSkin;
        n.old += c == kOld;
        // Example: kInk has blue 160 and red 0, so it counts. kSkin (red 200, blue 40) and kOld
        // (red 10, blue 10) do not. Antialiased edges that blend ink into skin count only while
        // blue still leads red by more than 40.
        n.ink += GetBValue(c) > GetRValue(c) + 40;  // mostly the text colour, antialiased or not
      }
    }
    return n;
  }
};

TEST(TransparentChildren, TheParentPaintsBeneathThenTheChildPaintsOverIt) {
  struct Case {
    const char* what;
    DWORD exStyle;
    bool parentPixelsInChild;
  } cases[] = {
      {"transparent: the skin shows around the text", WS_EX_TRANSPARENT, true},
      {"opaque: WS_CLIPCHILDREN keeps the parent out", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Caption caption(c.exStyle);
    // The screen before the repaint, the child's area included.
    quorla_test::FillWindow(caption.parent, kOld);
    quorla_test::FillWindow(caption.child, kOld);
    caption.painted.clear();
    // Invalidating the whole parent with erase also covers the transparent child. The opaque child
    // lies outside the parent's update region because of WS_CLIPCHILDREN.
    InvalidateRect(caption.parent, nullptr, TRUE);
    quorla_test::DrainMessages();
    const auto [skin, ink, old] = caption.Count();
    if (c.parentPixelsInChild) {
      EXPECT_GT(ink, 20) << "the child's text";
      // 100 * 30 / 2 = 1500, half of the child's 3000 pixels.
      EXPECT_GT(skin, 100 * 30 / 2) << "most of the child is the parent's skin";
      EXPECT_EQ(old, 0);
      // Painted in that order: the parent, then the child over it.
      EXPECT_EQ(caption.painted, (std::vector<HWND>{caption.parent, caption.child}));
    } else {
      EXPECT_EQ(skin, 0);
      EXPECT_GT(old, 100 * 30 / 2) << "the parent did not draw there";
      // The opaque child is never invalidated, so it does not paint, and the kOld fill inside it
      // remains.
      EXPECT_EQ(caption.painted, (std::vector<HWND>{caption.parent}));
    }
    // (10,10) lies outside the child, so it always shows the parent's skin.
    EXPECT_EQ(quorla_test::PixelOf(caption.parent, 10, 10), kSkin);
  }
}

TEST(TransparentChildren, APartialRepaintOfTheParentRepaintsTheChildWhereItOverlaps) {
  struct Case {
    const char* what;
    RECT area;  // parent client coordinates
    bool childPaints;
  } cases[] = {
      {"over the child", {40, 20, 80, 50}, true},
      {"beside the child", {0, 0, 40, 100}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Caption caption(WS_EX_TRANSPARENT);
    caption.painted.clear();
    InvalidateRect(caption.parent, &c.area, TRUE);
    // UpdateWindow sends WM_PAINT at once, before the next check.
    UpdateWindow(caption.parent);
    const bool childPainted =
        std::find(caption.painted.begin(), caption.painted.end(), caption.child) != caption.painted.end();
    EXPECT_EQ(childPainted, c.childPaints);
    EXPECT_EQ(caption.painted.front(), caption.parent);
    EXPECT_GT(caption.Count().ink, 20) << "the text survives the parent's repaint";
  }
}

TEST(TransparentChildren, AChildRepaintingAloneStartsAgainFromWhatTheParentPaintedBeneathIt) {
  struct Case {
    const char* what;
    const char16_t* then;  // the word of the child's later paints
    int repaints;
    BOOL erase;
  } cases[] = {
      {"the same word again and again: the text keeps its weight", u"设置 link", 50, TRUE},
      {"the same word without erasing, as a link changing state asks", u"设置 link", 50, FALSE},
      {"another word: the old one is gone", u"反馈", 1, TRUE},
      {"another word without erasing: the old one is gone too", u"反馈", 1, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Caption caption(WS_EX_TRANSPARENT);
    // One full paint of parent and child first, so later child-only paints have the skin beneath
    // them.
    InvalidateRect(caption.parent, nullptr, TRUE);
    quorla_test::DrainMessages();
    caption.word = c.then;
    // Fifty repaints with the same word would thicken the antialiased text if each one were drawn
    // over the last. An unchanged result shows each repaint starts again from the parent's pixels.
    for (int i = 0; i < c.repaints; ++i) {
      caption.painted.clear();
      InvalidateRect(caption.child, nullptr, c.erase);
      // Alternating between UpdateWindow and the message queue covers both ways a paint can
      // arrive.
      if (i % 2) UpdateWindow(caption.child);
      else quorla_test::DrainMessages();
      // ASSERT_EQ ends the whole test on failure, so later cases do not run.
      ASSERT_EQ(caption.painted, (std::vector<HWND>{caption.child})) << "the parent does not paint again";
    }
    const std::vector<DWORD> alone = caption.ChildPixels();
    InvalidateRect(caption.parent, nullptr, TRUE);
    quorla_test::DrainMessages();
    // A child-only repaint must give exactly the pixels of a full parent-then-child paint.
    EXPECT_EQ(alone, caption.ChildPixels()) << "the same pixels as a paint of the parent and the child";
    EXPECT_GT(caption.Count().skin, 100 * 30 / 2);
  }
}

TEST(TransparentChildren, ASiblingBelowShowsThroughAndRepaintingAloneBringsTheChildOverItAgain) {
  // A badge below the child, made before it and not clipping its siblings,
  // under the child's left half.
  Caption caption(WS_EX_TRANSPARENT);
  COLORREF badgeColour = RGB(0, 140, 0);
  // The badge covers (40,25)-(100,65), which overlaps the child's area (50,30)-(150,60) on its
  // left half.
  HWND badge = quorla_test::MakeChild(caption.parent, WS_VISIBLE, 40, 25, 60, 40);
  // HWND_BOTTOM places the badge under the child in the sibling order.
  SetWindowPos(badge, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The previous handler is copied into inner, so the parent and child still draw as before.
  // badgeColour is captured by reference, so changing it later changes what the badge paints.
  caption.log.handlers[WM_PAINT] = [&, inner = caption.log.handlers[WM_PAINT]](HWND hwnd, UINT m, WPARAM w,
                                                                                LPARAM l) -> LRESULT {
    if (hwnd != badge) return inner(hwnd, m, w, l);
    caption.painted.push_back(hwnd);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(badgeColour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &paint);
    return 0;
  };
  auto fresh = [&] {
    InvalidateRect(caption.parent, nullptr, TRUE);
    RedrawWindow(badge, nullptr, nullptr, RDW_INVALIDATE);
    quorla_test::DrainMessages();
    return caption.ChildPixels();
  };
  const std::vector<DWORD> first = fresh();
  // (52,31) is inside both the badge and the child's top-left corner, away from the vertically
  // centred text.
  EXPECT_EQ(quorla_test::PixelOf(caption.parent, 52, 31), badgeColour) << "the badge beneath the child";
  for (int i = 0; i < 50; ++i) {
    InvalidateRect(caption.child, nullptr, FALSE);
    quorla_test::DrainMessages();
  }
  EXPECT_EQ(caption.ChildPixels(), first);
  // The badge changes alone: the child paints over it again.
  badgeColour = RGB(200, 200, 0);
  caption.painted.clear();
  InvalidateRect(badge, nullptr, TRUE);
  quorla_test::DrainMessages();
  // Repainting the badge alone also brings the transparent child that lies over it, and in that
  // order.
  EXPECT_EQ(caption.painted, (std::vector<HWND>{badge, caption.child}));
  const std::vector<DWORD> alone = caption.ChildPixels();
  EXPECT_EQ(alone, fresh());
  EXPECT_GT(caption.Count().ink, 20) << "the text is still there";
}

TEST(TransparentChildren, AChildMovedSinceItsParentPaintedLaysNothingStaleBeneathItself) {
  // The parent paints columns of different colours, so pixels kept at the
  // child's old place would show at its new one.
  Caption caption(WS_EX_TRANSPARENT);
  caption.log.handlers[WM_PAINT] = [&caption, inner = caption.log.handlers[WM_PAINT]](HWND hwnd, UINT m, WPARAM w,
                                                                                        LPARAM l) -> LRESULT {
    if (hwnd != caption.parent) return inner(hwnd, m, w, l);
    caption.painted.push_back(hwnd);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    for (int x = 0; x < 200; ++x) {
      RECT column{x, 0, x + 1, 100};
      // Column x is coloured RGB(x, 40, 40), so each column's pixel shows where it came from.
      HBRUSH brush = CreateSolidBrush(RGB(x, 40, 40));
      FillRect(dc, &column, brush);
      DeleteObject(brush);
    }
    EndPaint(hwnd, &paint);
    return 0;
  };
  InvalidateRect(caption.parent, nullptr, TRUE);
  quorla_test::DrainMessages();
  // Moved without a repaint of the parent: what lies there now is what the
  // parent painted there before.
  MoveWindow(caption.child, 70, 30, 100, 30, FALSE);
  // Any update region the move gave the parent is dropped, so only the child's own invalidation
  // follows.
  ValidateRect(caption.parent, nullptr);
  // With an empty word the child draws nothing, so its pixels are only what lies beneath it.
  caption.word = u"";
  caption.painted.clear();
  InvalidateRect(caption.child, nullptr, TRUE);
  UpdateWindow(caption.child);
  for (int x = 150; x < 170; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(quorla_test::PixelOf(caption.parent, x, 32), RGB(x, 40, 40));
  }
  // Nothing was kept beneath the child at its new place: the parent paints
  // there once, and the child over it.
  quorla_test::DrainMessages();
  // The child paints first through UpdateWindow. The queue then has the parent paint the moved
  // area and the child paint over it.
  EXPECT_EQ(caption.painted, (std::vector<HWND>{caption.child, caption.parent, caption.child}));
  caption.painted.clear();
  InvalidateRect(caption.child, nullptr, FALSE);
  quorla_test::DrainMessages();
  // Once the parent has painted at the new place, a child-only repaint no longer involves the
  // parent.
  EXPECT_EQ(caption.painted, (std::vector<HWND>{caption.child}));
}

TEST(TransparentChildren, AGetDcOfTheParentReachesUnderTheTransparentChildOnly) {
  Caption transparent(WS_EX_TRANSPARENT);
  quorla_test::FillWindow(transparent.parent, kOld);
  // (100,45) is inside the child, and the parent's fill reaches it through the transparent child.
  EXPECT_EQ(quorla_test::PixelOf(transparent.parent, 100, 45), kOld);
  Caption opaque(0);
  quorla_test::FillWindow(opaque.child, kSkin);
  quorla_test::FillWindow(opaque.parent, kOld);
  // With WS_CLIPCHILDREN the parent's fill skips the opaque child, so the earlier kSkin fill of
  // the child remains.
  EXPECT_EQ(quorla_test::PixelOf(opaque.parent, 100, 45), kSkin) << "an opaque child is cut out";
}

TEST(TransparentChildren, TheMouseStillFindsTheTransparentChild) {
  Caption caption(WS_EX_TRANSPARENT);
  RECT screen;
  GetWindowRect(caption.parent, &screen);
  struct Case {
    POINT client;  // the parent's client coordinates
    bool child;
  } cases[] = {{{60, 40}, true}, {{149, 59}, true}, {{150, 45}, false}, {{10, 10}, false}};
  for (const Case& c : cases) {
    // The x values are all different, so x alone identifies the case.
    SCOPED_TRACE(c.client.x);
    // A WS_POPUP window without a border has no frame, so its window corner is also its client
    // origin.
    const POINT at{screen.left + c.client.x, screen.top + c.client.y};
    EXPECT_EQ(WindowFromPoint(at), c.child ? caption.child : caption.parent);
    EXPECT_EQ(ChildWindowFromPoint(caption.parent, c.client), c.child ? caption.child : caption.parent);
  }
}

}  // namespace
