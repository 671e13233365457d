/*
 * Paints the browser's main frame into an off-screen bitmap, then copies it to the target in one
 * BitBlt, so the target receives only the finished frame. The painting runs in this order: white
 * fill, caption, logo and title, the caller's links, the navigation and favourites rows, the
 * status bar, and the borders last, over the edges of the rest. Each skin image is a strip of
 * equal frames, and DrawFrame stretches one frame onto the given rectangle.
 */
#include "frame_painter.h"

#include "afx/bitmap.h"
#include "ui_fonts.h"
#include "win/text_draw.h"

namespace {

constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kTitleColour = RGB(0, 0, 0);
constexpr int kLogoLeft = 6;
// The title's box: from after the logo to short of the links and buttons.
constexpr int kTitleLeft = 30;
constexpr int kTitleTop = 9;
constexpr int kTitleRightMargin = 180;
constexpr int kTitleBottom = 21;

// Frame `frame` of an image stretched onto a rectangle; an image that could
// not be loaded draws nothing.
void DrawFrame(CDC& dc, const CMyImage& image, int frame, int x, int y, int width, int height) {
  if (image.IsNull()) return;
  // Frame n starts n frame widths into the strip: frame 2 of a strip of 10-pixel frames starts at
  // x = 20.
  image.Draw(dc, x, y, width, height, frame * image.m_nFrameWidth, 0, image.m_nFrameWidth, image.m_nFrameHeight);
}

}  // namespace

void FramePainter::Paint(CDC& target, const CString& title, const std::function<void(CDC&)>& drawLinks) const {
  CDC canvas;
  CBitmap bitmap;
  // Without a canvas or bitmap, nothing is painted.
  if (!canvas.CreateCompatibleDC(&target) || !bitmap.CreateCompatibleBitmap(&target, width_, height_)) return;
  CBitmap* previous = canvas.SelectObject(&bitmap);
  canvas.FillSolidRect(0, 0, width_, height_, kBackground);
  canvas.SetBkMode(TRANSPARENT);
  DrawCaption(canvas, title);
  if (drawLinks) drawLinks(canvas);
  DrawRows(canvas);
  DrawStatusBar(canvas);
  DrawBorders(canvas);
  target.BitBlt(0, 0, width_, height_, &canvas, 0, 0, SRCCOPY);
  // The bitmap is selected out before the canvas and bitmap are destroyed at the end of the scope.
  canvas.SelectObject(previous);
}

void FramePainter::DrawCaption(CDC& dc, const CString& title) const {
  const CMyImage& caption = images_.caption;
  const int w = caption.m_nFrameWidth;
  const int h = caption.m_nFrameHeight;
  DrawFrame(dc, caption, 0, 0, 0, w, h);
  // The caption is a left cap, a stretched middle and a right cap: at width 800 with 10-pixel
  // caps, the middle runs from 10 for 780 pixels and the right cap sits at 790. The middle is
  // skipped when the frame is narrower than two caps.
  if (width_ - 2 * w >= 0) DrawFrame(dc, caption, 1, w, 0, width_ - 2 * w, h);
  DrawFrame(dc, caption, 2, width_ - w, 0, w, h);

  const CMyImage& logo = images_.logo;
  // The logo is centred in the caption's height: a caption 30 high and a logo 16 high put it at y
  // = 7.
  DrawFrame(dc, logo, 0, kLogoLeft, (h - logo.m_nFrameHeight) / 2, logo.m_nFrameWidth, logo.m_nFrameHeight);

  CFont* previous = dc.SelectObject(GetUiFont(kUiFontRegular12));
  const COLORREF previousColour = dc.SetTextColor(kTitleColour);
  // At width 800, the title box runs from x 30 to 620.
  CRect box(kTitleLeft, kTitleTop, width_ - kTitleRightMargin, kTitleBottom);
  // The caption leads with the page's title: "&" is no prefix there.
  dc.DrawText(title, box, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc.SetTextColor(previousColour);
  if (previous) dc.SelectObject(previous);
}

void FramePainter::DrawRows(CDC& dc) const {
  const int left = images_.LeftWidth();
  const int width = width_ - left - images_.RightWidth();
  // The rows span the gap between the side borders, below the caption, and are skipped when the
  // frame is narrower than both borders.
  if (width < 0) return;
  const int top = images_.CaptionHeight();
  DrawFrame(dc, images_.navigationRow, 0, left, top, width, images_.NavigationHeight());
  DrawFrame(dc, images_.favouritesRow, 0, left, top + images_.NavigationHeight(), width, images_.FavouritesHeight());
}

void FramePainter::DrawStatusBar(CDC& dc) const {
  const int height = images_.StatusHeight();
  // The status bar is inset one pixel on each side and sits directly above the bottom border.
  DrawFrame(dc, images_.statusBar, 0, 1, height_ - height - images_.BottomHeight(), width_ - 2, height);
}

void FramePainter::DrawBorders(CDC& dc) const {
  const int left = images_.LeftWidth();
  const int right = images_.RightWidth();
  const int bottom = images_.BottomHeight();
  // The side borders run the full height, over the caption's ends.
  DrawFrame(dc, images_.leftBorder, 0, 0, 0, left, height_);
  DrawFrame(dc, images_.rightBorder, 0, width_ - right, 0, right, height_);
  DrawFrame(dc, images_.bottomBorder, 0, 0, height_ - bottom, width_, bottom);
}
