// The WebBrowser control's own keys and menu (page_commands.h): the keys the
// host hands over and the page then leaves unused, the menu the page asks
// for on a right click, and the commands of both. Commands and the menu run
// from the control's window procedure, put off by a posted message, never
// inside one of the engine's callbacks; the menu is the layer's own, in the
// layer's loop.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <algorithm>

#include "web_address.h"
#include "web_browser_control.h"
#include "web_browser_window.h"
#include "win/input.h"
#include "win/menus.h"
#include "win/window_state.h"

namespace quorla {
namespace {

// Key-downs a page has not had yet are few; the rest it kept.
constexpr size_t kKeysHandedOverKept = 16;

bool SameKeyMessage(const MSG& a, const MSG& b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

}  // namespace

HRESULT WebBrowserControl::TranslateAccelerator(MSG* msg) {
  if (!msg) return E_INVALIDARG;
  // The page has the key first (it goes on to the window as usual); the
  // control's own keys are acted on when the page leaves them unused.
  if (Live() && msg->hwnd == hwnd_ && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
    keysHandedOver_.push_back(*msg);
    while (keysHandedOver_.size() > kKeysHandedOverKept) keysHandedOver_.pop_front();
  }
  return S_FALSE;
}

void WebBrowserControl::OnKeyLeftByPage(const KeyLeftUnused& key) {
  const MSG& msg = key.msg;
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
  auto it = std::find_if(keysHandedOver_.begin(), keysHandedOver_.end(),
                         [&](const MSG& handed) { return SameKeyMessage(handed, msg); });
  if (it == keysHandedOver_.end()) return;  // the host kept it from the control
  // Those before it reached the page first and were kept there.
  keysHandedOver_.erase(keysHandedOver_.begin(), it + 1);
  const PageCommand command = CommandOfKey(static_cast<UINT>(msg.wParam), key.control, key.shift, key.alt);
  if (command != PageCommand::kNone && hwnd_)
    PostMessageW(hwnd_, kRunPageCommand, static_cast<WPARAM>(command), 0);
}

void WebBrowserControl::RunCommand(PageCommand command) {
  if (!Live()) return;
  AddRef();
  switch (command) {
    case PageCommand::kBack:
      GoBack();
      break;
    case PageCommand::kForward:
      GoForward();
      break;
    case PageCommand::kRefresh:
      Refresh();
      break;
    case PageCommand::kStop:
      Stop();
      break;
    case PageCommand::kSelectAll:
      page_->triggerAction(QWebEnginePage::SelectAll);
      break;
    case PageCommand::kCopy:
      page_->triggerAction(QWebEnginePage::Copy);
      break;
    case PageCommand::kOpenInNewWindow:
      if (menuLink_.isValid()) OpenLinkInNewWindow(menuLink_);
      break;
    case PageCommand::kCopyShortcut:
      if (menuLink_.isValid()) QGuiApplication::clipboard()->setText(EncodedAddress(menuLink_));
      break;
    case PageCommand::kNone:
      break;
  }
  Release();
}

// ---- the menu ------------------------------------------------------------

void WebBrowserControl::OnMenuAsked(const QPoint& position) {
  if (!view_ || !page_ || !hwnd_) return;
  const QWebEngineContextMenuRequest* request = view_->lastContextMenuRequest();
  menuLink_ = request ? request->linkUrl() : QUrl();
  menuFacts_ = PageMenuFacts{};
  menuFacts_.onLink = menuLink_.isValid() && !menuLink_.isEmpty();
  menuFacts_.hasSelection = request && !request->selectedText().isEmpty();
  const QPoint global = view_->mapToGlobal(position);
  PostMessageW(hwnd_, kShowPageMenu, 0,
               MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(global.x())),
                          static_cast<WORD>(static_cast<SHORT>(global.y()))));
}

void WebBrowserControl::ShowMenuWhenReleased(POINT screen) {
  // As on the platform, the menu comes with the button's release; the page
  // asks for it as the button goes down.
  if (GetKeyState(VK_RBUTTON) < 0) {
    menuAtRelease_ = true;
    return;
  }
  ShowMenu(screen);
}

void WebBrowserControl::RightButtonReleased(POINT screen) {
  if (!menuAtRelease_) return;
  menuAtRelease_ = false;
  ShowMenu(screen);
}

void WebBrowserControl::ShowMenu(POINT screen) {
  if (!Live() || !hwnd_) return;
  menuAtRelease_ = false;
  menuFacts_.canGoBack = page_->history()->canGoBack();
  menuFacts_.canGoForward = page_->history()->canGoForward();
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (const PageMenuItem& item : PageMenuItems(menuFacts_)) {
    if (item.command == PageCommand::kNone) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(item.command),
                item.text.c_str());
  }
  AddRef();  // the menu's loop runs everything meanwhile
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0,
                     hwnd_, nullptr));
  DestroyMenu(menu);
  if (chosen) RunCommand(static_cast<PageCommand>(chosen));
  Release();
}

}  // namespace quorla
