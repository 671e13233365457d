#pragma once
// The window of a WebBrowser control: a child window whose procedure keeps
// the engine's view over it, tells the control when the window goes, and
// carries out what the control put off until its own loop comes round (its
// commands, its menu), never inside one of the engine's callbacks.
#include "win/geometry.h"
#include "win/messages.h"
#include "win/types.h"

namespace quorla {

class WebBrowserControl;

// Null when the window cannot be made. The window refers to the control
// without holding a reference.
HWND CreateWebBrowserWindow(HWND parent, DWORD style, const RECT& rect, UINT id, WebBrowserControl* control);

// Private messages of the window's class, posted by the control to itself.
// wParam: a PageCommand.
constexpr UINT kRunPageCommand = WM_USER + 0x201;
// lParam: the screen point of the menu the page asked for.
constexpr UINT kShowPageMenu = WM_USER + 0x202;

}  // namespace quorla
