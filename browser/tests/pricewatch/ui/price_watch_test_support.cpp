/*
 * Implements the shared helpers of the price-watch window tests. RecordingActions keeps the watch
 * list in memory and logs each call made on it; AddWatch and RemoveWatch change the same items
 * vector that WatchList returns, so a dialog that reads the list after an add or a remove sees the
 * change. MakeItem builds a filled item, and ShownIn and TextDrawnOver read what a window shows,
 * or would show with text drawn over it, so that the two results can be compared pixel for pixel.
 * PumpFor drains messages for a timed span.
 */
#include "price_watch_test_support.h"

#include <chrono>
#include <thread>

#include "win/blit.h"
#include "win/dib.h"
#include "win/strings.h"
#include "win/text_draw.h"

namespace price_watch_test {

namespace {

// Stops one character short of size so the terminator always fits, and a null from gives an empty
// string; with size 4 and "abcdef" the buffer gets "abc".
void Copy(WCHAR* to, size_t size, const char16_t* from) {
  size_t i = 0;
  for (; from && from[i] && i + 1 < size; ++i) to[i] = from[i];
  to[i] = 0;
}

}  // namespace

void RecordingActions::AddWatch(double price, ReducePriceItem* record) {
  added.push_back({price, record->Url});
  ReducePriceItem item = *record;
  item.BasePrice = price;
  // Identifiers continue from the last item's: with items holding 1, 2 and 3 a new watch gets 4,
  // and an empty list starts at 1; the caller's record gets the same identifier written back.
  item.Id = items.empty() ? 1 : items.back().Id + 1;
  record->Id = item.Id;
  items.push_back(item);
}

// The call is logged even when nothing matches, and every item with an equal address goes, so
// duplicates are all removed.
void RecordingActions::RemoveWatch(LPCWSTR url) {
  removed.push_back(url);
  std::erase_if(items, [url](const ReducePriceItem& item) { return std::u16string(item.Url) == url; });
}

std::vector<ReducePriceItem> RecordingActions::WatchList() {
  // Counted so tests can check how many times the list was fetched.
  ++listReads;
  return items;
}

ReducePriceItem MakeItem(const char16_t* url, const char16_t* title, double current) {
  ReducePriceItem item;
  InitReducePriceItem(&item);
  Copy(item.Url, std::size(item.Url), url);
  Copy(item.Title, std::size(item.Title), title);
  Copy(item.SiteName, std::size(item.SiteName), u"测试商城");
  item.CurrentPrice = current;
  // Previous and base prices start at the current one, so the item shows no drop until a test sets
  // them apart.
  item.PreviousPrice = current;
  item.BasePrice = current;
  return item;
}

ui_test::Pixels ShownIn(CWnd& window, const CRect& box) {
  HDC dc = ::GetDC(window.m_hWnd);
  ui_test::Pixels pixels(dc, box.left, box.top, box.Width(), box.Height());
  ::ReleaseDC(window.m_hWnd, dc);
  return pixels;
}

ui_test::Pixels TextDrawnOver(CWnd& window, const CRect& box, LPCWSTR text, CFont* font, COLORREF colour,
                              UINT format) {
  CRect client;
  window.GetClientRect(&client);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = client.Width();
  // A negative height makes the section top-down, so its rows line up with the window's client y
  // coordinates.
  info.bmiHeader.biHeight = -client.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // Text is drawn on this copy of the client area, never on the window itself.
  HBITMAP copy = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = ::CreateCompatibleDC(nullptr);
  HGDIOBJ previousBitmap = ::SelectObject(memory, copy);
  HDC shown = ::GetDC(window.m_hWnd);
  ::BitBlt(memory, 0, 0, client.Width(), client.Height(), shown, 0, 0, SRCCOPY);
  ::ReleaseDC(window.m_hWnd, shown);
  HGDIOBJ previousFont = ::SelectObject(memory, font->m_hObject);
  ::SetBkMode(memory, TRANSPARENT);
  ::SetTextColor(memory, colour);
  RECT where = box;
  ::DrawTextW(memory, text, -1, &where, format);
  // Read before the font and bitmap are selected back out, since the section is deleted right
  // after.
  ui_test::Pixels pixels(memory, box.left, box.top, box.Width(), box.Height());
  ::SelectObject(memory, previousFont);
  ::SelectObject(memory, previousBitmap);
  ::DeleteDC(memory);
  ::DeleteObject(copy);
  return pixels;
}

CRect PlaceIn(CWnd& parent, CWnd& child) {
  CRect rect;
  child.GetWindowRect(&rect);
  parent.ScreenToClient(&rect);
  return rect;
}

void PumpFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One more pump after the deadline handles what arrived during the last sleep.
  Pump();
}

}  // namespace price_watch_test
