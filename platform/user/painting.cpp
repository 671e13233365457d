// Window DCs for the application: GetDC, ReleaseDC, BeginPaint, EndPaint.
#include "region_object.h"
#include "screen_dc.h"
#include "transparent_backdrop.h"
#include "update_regions.h"
#include "window_dc.h"
#include "win/last_error.h"
#include "win/painting.h"
#include "win/messages.h"
#include "win/window_objects.h"

HDC GetDC(HWND hwnd) {
  if (quorla::IsScreenWindow(hwnd)) return quorla::OpenScreenDc();
  HDC dc = quorla::OpenWindowDc(hwnd, std::nullopt);
  if (!dc) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return dc;
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

// The window DCs are tried first; the screen DCs are tried only when that fails, and 1 means
// either one knew the DC.
int ReleaseDC(HWND, HDC dc) { return quorla::CloseWindowDc(dc) || quorla::CloseScreenDc(dc) ? 1 : 0; }

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  QRegion area;
  bool erase = false;
  QRegion laid;
  {
    std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
    auto window = quorla::FindWindowRecordLocked(hwnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // The update is clipped to the window: an update spanning x 90 to 110 in a window 100 wide
    // paints x 90 to 99.
    area = window->ui.update & QRect(QPoint(0, 0), quorla::SizeOf(*window));
    erase = window->ui.erasePending;
    laid = window->ui.backdropLaid;
    // Taken and cleared under the lock, so each invalidation is painted once; anything invalidated
    // after this waits for the next BeginPaint.
    window->ui.update = QRegion();
    window->ui.erasePending = false;
    window->ui.backdropLaid = QRegion();
  }
  *paint = PAINTSTRUCT{};
  // A transparent window paints over what lies beneath it, erased or not.
  quorla::LayBackdrop(hwnd, area - laid);
  paint->hdc = quorla::OpenWindowDc(hwnd, area);
  paint->rcPaint = quorla::ToRect(area.boundingRect());
  // fErase stays TRUE when WM_ERASEBKGND returns zero, so the painter still has to erase the
  // background.
  if (erase) paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  quorla::CloseWindowDc(paint->hdc);
  return TRUE;
}
