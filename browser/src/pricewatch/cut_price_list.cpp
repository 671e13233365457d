/*
 * Owner-drawn list of watched items. Fill loads copies of the items and keys each row to its item
 * by the item's Id, stored as the row's item data. DrawItem paints the rows. The mouse handlers
 * map a point to a row and a column action through columns_, a cache of header rectangles that is
 * built lazily and rebuilt after each column resize. A press on an action either asks the main
 * window to open the item's address or removes the watch, its row and its copy.
 */
#include "cut_price_list.h"

#include "afx/brush.h"
#include "afx/dc.h"
#include "browser_ids.h"
#include "ui_fonts.h"
#include "win/input.h"
#include "win/header_control.h"
#include "win/list_view.h"
#include "win/text_draw.h"

BEGIN_MESSAGE_MAP(CCutPriceList, CListCtrl)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kRowBackground = RGB(244, 246, 251);
constexpr COLORREF kLinkText = RGB(28, 25, 97);

}  // namespace

// Each row goes in at index 0, so rows show in reverse of the vector: items A, B, C appear as C,
// B, A. Rows keep only the Id; rows_ holds the copy that clicks read, and a duplicate Id keeps the
// last copy.
void CCutPriceList::Fill(const std::vector<ReducePriceItem>& items) {
  DeleteAllItems();
  rows_.clear();
  for (const ReducePriceItem& item : items) {
    const auto texts = CutPriceCellTexts(item);
    const int row = InsertItem(0, texts[kTitleColumn]);
    if (row < 0) continue;
    for (int column = 1; column < kColumnCount; ++column) SetItemText(row, column, texts[column]);
    SetItemData(row, item.Id);
    rows_[item.Id] = item;
  }
}

// Null for a negative row (a HitTest miss) or a row whose Id has no copy; the pointer stays valid
// only until rows_ changes.
const ReducePriceItem* CCutPriceList::RowItem(int row) const {
  if (row < 0) return nullptr;
  const auto found = rows_.find(static_cast<DWORD>(GetItemData(row)));
  return found == rows_.end() ? nullptr : &found->second;
}

void CCutPriceList::DrawItem(LPDRAWITEMSTRUCT draw) {
  CDC* dc = CDC::FromHandle(draw->hDC);
  const int row = static_cast<int>(draw->itemID);
  CRect bounds(draw->rcItem);
  CBrush background(kRowBackground);
  dc->FillRect(&bounds, &background);
  // The mode, font and colour are saved here and restored at the end, since the DC belongs to the
  // list.
  const int previousMode = dc->SetBkMode(TRANSPARENT);
  CFont* previousFont = dc->SelectObject(GetUiFont(kUiFontRegular12));
  const COLORREF previousColour = dc->GetTextColor();

  CRect cells[kColumnCount];
  for (int column = 0; column < kColumnCount; ++column) GetSubItemRect(row, column, LVIR_BOUNDS, cells[column]);
  // The first column's bounds are the whole row's: the title ends a pixel
  // short of the site's column.
  cells[kTitleColumn].right = cells[kSiteColumn].left - 1;
  // The title gets a 4-pixel margin on the left, top and bottom; cells from the current price
  // onward get 4 pixels on the left only.
  cells[kTitleColumn].DeflateRect(4, 4, 0, 4);
  for (int column = kCurrentPriceColumn; column < kColumnCount; ++column) cells[column].left += 4;

  constexpr UINT kOneLine = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS;
  dc->SetTextColor(kLinkText);
  // The title comes from the page and the site's name from the site table:
  // an "&" in them is text, not a prefix.
  dc->DrawText(GetItemText(row, kTitleColumn), &cells[kTitleColumn], DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_NOPREFIX);
  dc->DrawText(GetItemText(row, kSiteColumn), &cells[kSiteColumn], kOneLine | DT_CENTER | DT_NOPREFIX);
  dc->DrawText(GetItemText(row, kActionsColumn), &cells[kActionsColumn], kOneLine);
  dc->SetTextColor(RGB(0, 0, 0));
  for (int column : {kAddedColumn, kCurrentPriceColumn, kThresholdColumn})
    dc->DrawText(GetItemText(row, column), &cells[column], kOneLine);

  dc->SetTextColor(previousColour);
  dc->SelectObject(previousFont);
  dc->SetBkMode(previousMode);
}

BOOL CCutPriceList::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CBrush background(kRowBackground);
  dc->FillRect(&client, &background);
  return TRUE;
}

BOOL CCutPriceList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && (header->code == HDN_ENDTRACKW || header->code == HDN_ENDTRACKA)) {
    // A column was resized.
    BuildColumnMap();
    *result = 0;
    // Returning TRUE marks the notification handled, so the base class never sees the end of a
    // track.
    return TRUE;
  }
  return CListCtrl::OnNotify(wParam, lParam, result);
}

// Keyed by header index, in header coordinates; an item whose rectangle can't be read is left out.
void CCutPriceList::BuildColumnMap() {
  columns_.clear();
  CHeaderCtrl* header = GetHeaderCtrl();
  if (!header) return;
  const int count = header->GetItemCount();
  for (int i = 0; i < count; ++i) {
    CRect rect;
    if (header->GetItemRect(i, &rect)) columns_[i] = rect;
  }
}

RowAction CCutPriceList::ActionAt(CPoint point, int* row) const {
  *row = HitTest(point);
  if (*row < 0) return RowAction::kNone;
  const int column = ColumnAtX(columns_, point.x);
  if (column < 0) return RowAction::kNone;
  // The action depends on the x offset inside the column: a click at x 530 in a column starting at
  // 500 asks RowActionAt for offset 30.
  return RowActionAt(column, point.x - columns_.at(column).left);
}

void CCutPriceList::ChooseCursor(CPoint point) {
  int row = -1;
  const bool hand = ActionAt(point, &row) != RowAction::kNone;
  ::SetCursor(::LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
}

// The map is built on the first move, so the hand cursor shows over actions before any resize.
void CCutPriceList::OnMouseMove(UINT flags, CPoint point) {
  if (columns_.empty()) BuildColumnMap();
  ChooseCursor(point);
  CListCtrl::OnMouseMove(flags, point);
}

void CCutPriceList::OnLButtonUp(UINT flags, CPoint point) {
  ChooseCursor(point);
  CListCtrl::OnLButtonUp(flags, point);
}

void CCutPriceList::OnLButtonDown(UINT flags, CPoint point) {
  // A press may come before any move over the list.
  if (columns_.empty()) BuildColumnMap();
  int row = -1;
  const RowAction action = ActionAt(point, &row);
  const ReducePriceItem* item = RowItem(row);
  if (!item) return;
  if (action == RowAction::kOpen) {
    // SendMessage returns only after the main window has handled it, so the Url pointer into rows_
    // stays valid meanwhile.
    if (mainWindow_) mainWindow_->SendMessage(WM_OPEN_ITEM_URL, 0, reinterpret_cast<LPARAM>(item->Url));
  } else if (action == RowAction::kRemove) {
    // The key is copied out because the copy it comes from is erased below.
    const DWORD id = item->Id;
    actions_.RemoveWatch(item->Url);
    DeleteItem(row);
    rows_.erase(id);
  }
  (void)flags;
}
