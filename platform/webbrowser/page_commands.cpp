/*
 * Turns key presses and right-click facts into browser page commands, with no state and no side
 * effects. The key mapping and the menu builder are independent, and the control carries out
 * whatever they return.
 */
#include "page_commands.h"

#include "win/input.h"

namespace quorla {

// Each key matches exactly one modifier combination. Ctrl+Shift+R and Shift+F5 both give kNone,
// because the extra modifier fails the plain or controlOnly test.
PageCommand CommandOfKey(UINT virtualKey, bool control, bool shift, bool alt) {
  const bool plain = !control && !shift && !alt;
  const bool controlOnly = control && !shift && !alt;
  const bool altOnly = alt && !control && !shift;
  switch (virtualKey) {
    case VK_F5:
      return plain ? PageCommand::kRefresh : PageCommand::kNone;
    case 'R':
      return controlOnly ? PageCommand::kRefresh : PageCommand::kNone;
    case VK_ESCAPE:
      return plain ? PageCommand::kStop : PageCommand::kNone;
    case VK_LEFT:
      return altOnly ? PageCommand::kBack : PageCommand::kNone;
    case VK_RIGHT:
      return altOnly ? PageCommand::kForward : PageCommand::kNone;
    case VK_BACK:
      return plain ? PageCommand::kBack : PageCommand::kNone;
    case 'A':
      return controlOnly ? PageCommand::kSelectAll : PageCommand::kNone;
    case 'C':
      return controlOnly ? PageCommand::kCopy : PageCommand::kNone;
    default:
      return PageCommand::kNone;
  }
}

std::vector<PageMenuItem> PageMenuItems(const PageMenuFacts& facts) {
  std::vector<PageMenuItem> items;
  if (facts.onLink) {
    items.push_back({PageCommand::kOpenInNewWindow, u"在新窗口中打开", true});
    items.push_back({PageCommand::kCopyShortcut, u"复制快捷方式", true});
    // A default-built item has command kNone, which marks a separator. It is added only after the
    // link items, so a menu without them does not start with one.
    items.push_back({});
  }
  items.push_back({PageCommand::kBack, u"后退", facts.canGoBack});
  items.push_back({PageCommand::kForward, u"前进", facts.canGoForward});
  items.push_back({PageCommand::kRefresh, u"刷新", true});
  items.push_back({});
  items.push_back({PageCommand::kSelectAll, u"全选", true});
  // Copy is greyed out unless something is selected, while Select All and Refresh are always
  // enabled.
  items.push_back({PageCommand::kCopy, u"复制", facts.hasSelection});
  return items;
}

}  // namespace quorla
