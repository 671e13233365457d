#pragma once
// What the WebBrowser control does by itself for a person, as the platform's
// control does: its keys, acted on once the page has left them unused (a
// page may keep any of them for itself), and the items of its menu on a
// right click in a page. Pure rules; the control carries them out.
#include <string>
#include <vector>

#include "win/types.h"

namespace quorla {

enum class PageCommand : UINT {
  kNone = 0,
  kBack = 1,
  kForward,
  kRefresh,
  kStop,
  kSelectAll,
  kCopy,
  kOpenInNewWindow,
  kCopyShortcut,
};

// The command of a key the page left unused (a WM_KEYDOWN or WM_SYSKEYDOWN
// with the modifiers it was pressed with): F5 and Ctrl+R reload, Esc stops,
// Alt+Left and Alt+Right go back and forward, Backspace goes back (it comes
// back unused only outside a text field), Ctrl+A and Ctrl+C select all and
// copy. kNone for any other key.
PageCommand CommandOfKey(UINT virtualKey, bool control, bool shift, bool alt);

// What lies under the pointer of a right click, and what the control can do.
struct PageMenuFacts {
  bool onLink = false;
  bool canGoBack = false;
  bool canGoForward = false;
  bool hasSelection = false;
};

// One item of the menu; kNone is a separator.
struct PageMenuItem {
  PageCommand command = PageCommand::kNone;
  std::u16string text;
  bool enabled = true;
};

// The menu, top to bottom: on a link 在新窗口中打开 and 复制快捷方式 first;
// then 后退, 前进 and 刷新; then 全选 and 复制. Back and forward are greyed when
// there is nowhere to go, copy when nothing is selected.
std::vector<PageMenuItem> PageMenuItems(const PageMenuFacts& facts);

}  // namespace quorla
