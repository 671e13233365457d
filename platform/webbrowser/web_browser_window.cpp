/*
 * Registers a window class once and creates the child window a WebBrowser control lives in,
 * storing the control's address in the window's user data. The procedure reads that address on
 * every message. A mouse press gives the window the keys. The two private messages posted by the
 * control run its commands and menus. A right-button release reaches the control after default
 * handling, and moves, resizes and showing make it place its view. The exported creator adds
 * argument and thread checks before making the control.
 */
#include "web_browser_window.h"

#include <QCoreApplication>
#include <QThread>

#include "qt_application.h"
#include "web_browser_control.h"
#include "win/input.h"
#include "win/messages.h"
#include "win/window_classes.h"
#include "win/window_objects.h"
#include "win/window_state.h"
#include "win/window_styles.h"

namespace quorla {
namespace {

constexpr const WCHAR* kClassName = u"QuorlaWebBrowser";

LRESULT CALLBACK WebBrowserProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null while CreateWindowExW sends its first messages, because the address is stored only after
  // it returns, and null again after WM_NCDESTROY; every use below checks it.
  auto* control = reinterpret_cast<WebBrowserControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the engine's view covers it all
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A press anywhere in a page gives the page the keys, as in any
      // browser, whether or not it lands on a field.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // A menu still waiting for an earlier release waits no more.
      if (control && message == WM_RBUTTONDOWN) control->RightButtonPressed();
      break;
    case kRunPageCommand:
      if (control) control->RunCommand(static_cast<PageCommand>(wParam));
      return 0;
    case kShowPageMenu:
      if (control) control->ShowMenuWhenReleased(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_NCDESTROY:
      // Cleared before the control hears of it, so any message the window still gets from here on
      // finds no control.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      if (control) control->WindowGone();
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      break;
  }
  const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
  if (control && message == WM_RBUTTONUP) {
    // After the page had the release: the menu it asked for shows now.
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &screen);
    control->RightButtonReleased(screen);
    return result;
  }
  // Run after DefWindowProcW, so the view follows the size and position the window already has.
  if (control && (message == WM_SIZE || message == WM_MOVE || message == WM_SHOWWINDOW ||
                  message == WM_WINDOWPOSCHANGED))
    control->PlaceView();
  return result;
}

void RegisterOnce() {
  // A function-local static runs its initializer only once, so the class is registered once per
  // process; a failed registration is not retried and shows up as CreateWindowExW returning null.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WebBrowserProcedure;
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

HWND CreateWebBrowserWindow(HWND parent, DWORD style, const RECT& rect, UINT id, WebBrowserControl* control) {
  RegisterOnce();
  // Made hidden whatever the caller asked, so the window is never shown before its control is
  // stored.
  HWND hwnd = CreateWindowExW(0, kClassName, u"", (style | WS_CHILD) & ~WS_VISIBLE, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  if (!hwnd) return nullptr;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  // Shown only now and without activation, so the WM_SHOWWINDOW it sends already reaches the
  // control and places the view.
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

}  // namespace quorla

WINAPI_EXPORT HRESULT CreateWebBrowserControl(HWND parent, DWORD style, const RECT* rect, UINT id, HWND* window,
                                              IWebBrowser2** browser) {
  // Outputs are nulled first so that every failing return below leaves them null.
  if (window) *window = nullptr;
  if (browser) *browser = nullptr;
  if (!parent || !rect || !window || !browser) return E_INVALIDARG;
  quorla::EnsureQtApplication();
  // The control may only be made on the thread that runs Qt; a call from any other thread gets
  // E_FAIL.
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return E_FAIL;
  quorla::WebBrowserControl* control = quorla::WebBrowserControl::Create(parent, style, *rect, id);
  if (!control) return E_FAIL;
  *window = control->Window();
  *browser = control;
  return S_OK;
}
