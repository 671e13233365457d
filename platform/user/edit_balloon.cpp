// The edit control's balloon (edit_balloon.h): its window class, shape,
// placement and drawing, all through the layer's own windows and GDI.
#include "edit_balloon.h"

#include <algorithm>
#include <mutex>

#include "control_classes.h"
#include "win/dc.h"
#include "win/fonts.h"
#include "win/gdi_objects.h"
#include "win/geometry.h"
#include "win/input.h"
#include "win/monitors.h"
#include "win/painting.h"
#include "win/regions.h"
#include "win/text_draw.h"
#include "win/timers.h"
#include "win/window_classes.h"
#include "win/window_objects.h"
#include "win/window_state.h"
#include "win/window_styles.h"

namespace quorla {
namespace {

constexpr WCHAR kClassName[] = u"QuorlaEditBalloon";
constexpr UINT_PTR kHideTimer = 1;

// The shape, in pixels: the tail is a right triangle kTail high and wide
// whose upright edge ends in the tip, kTipInset from the body's left edge.
constexpr int kTail = 14;
constexpr int kTipInset = 16;
constexpr int kCorner = 6;  // radius of the body's corners
constexpr int kMargin = 10;  // between the frame and the contents
constexpr int kSign = 16;   // the error sign's side
constexpr int kSignGap = 6;  // between the sign and the title
constexpr int kLineGap = 6;  // between the title row and the text
constexpr int kFontHeight = 12;

constexpr COLORREF kFrameColour = RGB(118, 118, 118);
constexpr COLORREF kSignColour = RGB(220, 36, 36);

struct BalloonState {
  std::u16string title, text;
  HFONT titleFont = nullptr, textFont = nullptr;
  bool below = true;  // the body under the tip, the tail on its top edge
  int tipX = 0;       // client coordinates
  RECT titleBox{}, textBox{};  // client coordinates, for the body below the tail
};

BalloonState* StateOf(HWND hwnd) { return reinterpret_cast<BalloonState*>(GetWindowLongPtrW(hwnd, 0)); }

HFONT MakeFont(LONG weight) {
  LOGFONTW description{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
  description.lfHeight = -kFontHeight;
  description.lfWeight = weight;
  return CreateFontIndirectW(&description);
}

SIZE TextExtent(HDC dc, HFONT font, const std::u16string& text) {
  HGDIOBJ old = SelectObject(dc, font);
  RECT box{0, 0, 0x7FFF, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  SelectObject(dc, old);
  return SIZE{box.right - box.left, box.bottom - box.top};
}

// Lays the contents out for a body under the tail; the window's size.
SIZE Layout(HWND hwnd, BalloonState& s) {
  HDC dc = GetDC(hwnd);
  const SIZE title = TextExtent(dc, s.titleFont, s.title);
  const SIZE text = TextExtent(dc, s.textFont, s.text);
  ReleaseDC(hwnd, dc);
  const int rowHeight = std::max<int>(kSign, title.cy);
  const int titleLeft = 1 + kMargin + kSign + kSignGap;
  const int top = kTail + 1 + kMargin;
  s.titleBox = RECT{titleLeft, top, titleLeft + title.cx, top + rowHeight};
  const int textTop = top + rowHeight + kLineGap;
  s.textBox = RECT{1 + kMargin, textTop, 1 + kMargin + text.cx, textTop + text.cy};
  const int width = std::max(s.titleBox.right, s.textBox.right) + kMargin + 1;
  return SIZE{std::max(width, kTipInset + kTail + kCorner + 2), s.textBox.bottom + kMargin + 1};
}

// Moves a box laid out for a body under the tail to where it is drawn.
RECT Placed(const BalloonState& s, RECT box) {
  if (!s.below) OffsetRect(&box, 0, -kTail);
  return box;
}

// The balloon's outline (inset 0) or the inside of its frame (inset 1).
HRGN Shape(int width, int height, bool below, int tipX, int inset) {
  const int bodyTop = below ? kTail : 0;
  const int bodyBottom = below ? height : height - kTail;
  const int diameter = 2 * (kCorner - inset);
  // The region leaves out its box's last column and row.
  HRGN shape = CreateRoundRectRgn(inset, bodyTop + inset, width - inset + 1, bodyBottom - inset + 1, diameter, diameter);
  // The tail, row by row from its tip, one pixel wider each row; the inside
  // reaches one row into the body, so the frame is open under the tail.
  HRGN row = CreateRectRgn(0, 0, 0, 0);
  for (int d = 0; d <= kTail + inset; ++d) {
    const int left = tipX + inset, right = tipX + d + 1 - 2 * inset;
    if (right <= left) continue;
    const int y = below ? d : height - 1 - d;
    SetRectRgn(row, left, y, right, y + 1);
    CombineRgn(shape, shape, row, RGN_OR);
  }
  DeleteObject(row);
  return shape;
}

void FillRegion(HDC dc, HRGN region, const RECT& all, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  SelectClipRgn(dc, region);
  FillRect(dc, &all, brush);
  SelectClipRgn(dc, nullptr);
  DeleteObject(brush);
}

// A red disc with a white cross.
void DrawErrorSign(HDC dc, int x, int y) {
  HRGN disc = CreateRoundRectRgn(x, y, x + kSign + 1, y + kSign + 1, kSign, kSign);
  const RECT square{x, y, x + kSign, y + kSign};
  FillRegion(dc, disc, square, kSignColour);
  DeleteObject(disc);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  for (int i = 0; i < 8; ++i) {
    const RECT falling{x + 4 + i, y + 4 + i, x + 6 + i, y + 5 + i};
    const RECT rising{x + 10 - i, y + 4 + i, x + 12 - i, y + 5 + i};
    FillRect(dc, &falling, white);
    FillRect(dc, &rising, white);
  }
  DeleteObject(white);
}

void Paint(HWND hwnd, const BalloonState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  HRGN outline = Shape(client.right, client.bottom, s.below, s.tipX, 0);
  HRGN inside = Shape(client.right, client.bottom, s.below, s.tipX, 1);
  FillRegion(dc, outline, client, kFrameColour);
  FillRegion(dc, inside, client, GetSysColor(COLOR_INFOBK));
  DeleteObject(outline);
  DeleteObject(inside);

  const RECT titleBox = Placed(s, s.titleBox);
  DrawErrorSign(dc, 1 + kMargin, titleBox.top + (titleBox.bottom - titleBox.top - kSign) / 2);
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  RECT box = titleBox;
  SelectObject(dc, s.titleFont);
  DrawTextW(dc, s.title.c_str(), static_cast<int>(s.title.size()), &box, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  box = Placed(s, s.textBox);
  SelectObject(dc, s.textFont);
  DrawTextW(dc, s.text.c_str(), static_cast<int>(s.text.size()), &box, DT_SINGLELINE | DT_NOPREFIX);
  RestoreDC(dc, saved);
  EndPaint(hwnd, &paint);
}

LRESULT CALLBACK BalloonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* state = new BalloonState;
    state->titleFont = MakeFont(FW_BOLD);
    state->textFont = MakeFont(FW_NORMAL);
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  BalloonState* s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      KillTimer(hwnd, kHideTimer);
      SetWindowLongPtrW(hwnd, 0, 0);
      DeleteObject(s->titleFont);
      DeleteObject(s->textFont);
      delete s;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_TIMER:
      if (wParam == kHideTimer) HideEditBalloon(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

void RegisterBalloonClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    EnsureControlClasses();
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    info.lpfnWndProc = BalloonProcedure;
    info.cbWndExtra = sizeof(void*);
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.lpszClassName = kClassName;
    RegisterClassExW(&info);
  });
}

HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

HWND MakeBalloon(HWND edit) {
  RegisterBalloonClass();
  // Like a tip: above the others, no taskbar entry, never activated, and
  // the pointer goes through it.
  return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, kClassName, u"",
                         WS_POPUP, 0, 0, 0, 0, TopLevelOf(edit), nullptr, nullptr, nullptr);
}

}  // namespace

HWND ShowEditBalloon(HWND balloon, HWND edit, POINT caretTop, POINT caretBottom, const std::u16string& title,
                     const std::u16string& text) {
  if (!balloon || !IsWindow(balloon)) balloon = MakeBalloon(edit);
  BalloonState* s = balloon ? StateOf(balloon) : nullptr;
  if (!s) return balloon;
  s->title = title;
  s->text = text;
  const SIZE size = Layout(balloon, *s);

  // Under the caret, inside the work area of its monitor; above it when
  // there is no room below.
  RECT work{0, 0, 0x7FFF, 0x7FFF};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromPoint(caretBottom, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
  s->below = caretBottom.y + size.cy <= work.bottom || caretTop.y - size.cy < work.top;
  const int y = s->below ? caretBottom.y : caretTop.y - size.cy;
  int x = caretBottom.x - kTipInset;
  x = std::max<int>(std::min<int>(x, work.right - size.cx), work.left);
  // The tip stays on the caret unless the body would lose its corners.
  s->tipX = std::clamp<int>(caretBottom.x - x, kCorner + 1, size.cx - kTail - kCorner - 2);

  SetWindowRgn(balloon, Shape(size.cx, size.cy, s->below, s->tipX, 0), FALSE);
  SetWindowPos(balloon, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE);
  InvalidateRect(balloon, nullptr, FALSE);
  SetWindowPos(balloon, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  SetTimer(balloon, kHideTimer, kEditBalloonTimeoutMs, nullptr);
  return balloon;
}

void HideEditBalloon(HWND balloon) {
  if (!balloon || !IsWindow(balloon)) return;
  KillTimer(balloon, kHideTimer);
  if (IsWindowVisible(balloon))
    SetWindowPos(balloon, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

bool EditBalloonTexts(HWND balloon, std::u16string* title, std::u16string* text) {
  const BalloonState* s = balloon && IsWindow(balloon) ? StateOf(balloon) : nullptr;
  if (!s) return false;
  if (title) *title = s->title;
  if (text) *text = s->text;
  return true;
}

}  // namespace quorla
