// CMyTabCtrl's painting: the whole strip drawn off screen, then copied.
#include "afx/window_dcs.h"
#include "buffered_paint.h"
#include "my_tab_ctrl.h"
#include "tab_geometry.h"

void CMyTabCtrl::OnPaint() {
  CPaintDC screen(this);
  CRect client;
  GetClientRect(&client);
  // An empty client area returns before any drawing, so nothing is buffered or copied.
  if (client.IsRectEmpty()) return;
  // The views below the strip paint themselves.
  const int stripHeight = m_backImage.IsNull() ? tab_geometry::kStripHeight : m_backImage.GetHeight();
  // The strip's height comes from the back image when one is loaded. The area below it is clipped
  // out only when tabs exist, so with no tabs the whole client area is filled white.
  if (GetItemCount() > 0) screen.ExcludeClipRect(0, stripHeight, client.right, client.bottom);

  PaintBuffered(screen, client, [&](CDC& memory) { DrawStrip(memory, client); });
}

void CMyTabCtrl::DrawStrip(CDC& dc, const CRect& client) {
  dc.SetBkMode(TRANSPARENT);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  if (!m_backImage.IsNull()) m_backImage.Draw(dc, 0, 0, client.Width(), m_backImage.GetHeight());
  CFont* previous = m_tabFont.GetSafeHandle() ? dc.SelectObject(&m_tabFont) : nullptr;
  // Tabs are drawn in index order, so a later tab overlaps an earlier one where their rects meet.
  for (int i = 0, count = GetItemCount(); i < count; ++i) DrawTab(dc, i);
  // The previous font is restored only when one was swapped in, that is, when the tab font has a
  // handle.
  if (previous) dc.SelectObject(previous);
}

void CMyTabCtrl::DrawTab(CDC& dc, int index) {
  CRect rect;
  WCHAR text[256] = {};
  TCITEMW record{};
  record.mask = TCIF_TEXT | TCIF_STATE | TCIF_PARAM;
  record.dwStateMask = TABSTATE_DRAW_MASK;
  record.pszText = text;
  record.cchTextMax = 256;
  // A tab whose rect or item can't be read is skipped; its title is cut to at most 255 characters
  // plus the terminator.
  if (!GetItemRect(index, &rect) || !GetItem(index, &record)) return;
  const DWORD state = record.dwState;

  // Background: left edge, stretched middle, right edge.
  if (!m_tabImage.IsNull()) {
    const bool selected = (state & TCIS_BUTTONPRESSED) || index == GetCurSel();
    // The image holds three frames per state (left, middle, right): normal from 0, hot from 3,
    // selected from 6. Selected wins over hot; a hot tab draws frames 3 and 5 around the middle of
    // frame 4.
    const int first = selected ? 6 : (state & TABSTATE_HOT) ? 3 : 0;
    const int slice = m_tabImage.m_nFrameWidth;
    const int height = m_tabImage.m_nFrameHeight;
    m_tabImage.DrawFrame(dc, first, rect.left, rect.top);
    // For a tab from x 100 to 220 with 10-pixel slices, the middle is 100 wide. When it is zero or
    // less, only the two edges are drawn.
    const int middle = rect.right - 2 * slice - rect.left;
    if (middle > 0) m_tabImage.Draw(dc, rect.left + slice, rect.top, middle, height, (first + 1) * slice, 0, slice, height);
    m_tabImage.DrawFrame(dc, first + 2, rect.right - slice, rect.top);
  }

  // A loading tab shows the animation instead of its icon.
  if (state & TABSTATE_LOADING) {
    DrawLoadingFrame(dc, rect.left + 8, rect.bottom - 20);
  } else if (state & TABSTATE_ICON) {
    auto* item = reinterpret_cast<TabItem*>(record.lParam);
    if (item) item->icon.Draw(dc, rect.left + 8, rect.bottom - 21, 16, 16);
  }

  if (tab_geometry::ShowsText(rect)) {
    RECT box = tab_geometry::TextBox(rect);
    // The page's title as the page has it: "&" is no prefix there.
    dc.DrawText(text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }

  if (tab_geometry::ShowsClose(rect) && !m_closeImage.IsNull()) {
    const POINT at = tab_geometry::ClosePlace(rect);
    m_closeImage.DrawFrame(dc, (state & TABSTATE_CLOSEHOT) ? 1 : 0, at.x, at.y);
  }
}

// Each loading tab drawn shows the next frame: the animation moves with
// the paints, which the timer asks for while a tab loads.
void CMyTabCtrl::DrawLoadingFrame(CDC& dc, int x, int y) {
  const int frameWidth = m_loadingImage.m_nFrameWidth;
  const int frames = frameWidth > 0 ? m_loadingImage.GetWidth() / frameWidth : 0;
  if (m_loadingImage.IsNull() || frames <= 0) return;
  // This resets a frame index that is out of range, as after the image is swapped for one with
  // fewer frames.
  if (m_animationFrame >= frames) m_animationFrame = 0;
  m_loadingImage.DrawFrame(dc, m_animationFrame, x, y);
  m_animationFrame = (m_animationFrame + 1) % frames;
}
