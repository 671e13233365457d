// The control's own keys and menu, as rules: which unused key does what,
// and which items the menu has for what lies under the pointer.
#include "page_commands.h"

#include <gtest/gtest.h>

#include "win/input.h"

namespace {

using quorla::PageCommand;

// Each row is a key with its exact Ctrl, Shift and Alt state. Adding a modifier to a mapped key
// turns it into kNone (Ctrl+Left, Shift+Backspace, Ctrl+Shift+C, Alt+F5), so a command is expected
// only for its own modifier set.
TEST(PageCommands, KeysThePageLeftUnused) {
  struct Case {
    const char* name;
    UINT key;
    bool control, shift, alt;
    PageCommand command;
  };
  const Case cases[] = {
      {"F5", VK_F5, false, false, false, PageCommand::kRefresh},
      {"Ctrl+R", 'R', true, false, false, PageCommand::kRefresh},
      {"Esc", VK_ESCAPE, false, false, false, PageCommand::kStop},
      {"Alt+Left", VK_LEFT, false, false, true, PageCommand::kBack},
      {"Alt+Right", VK_RIGHT, false, false, true, PageCommand::kForward},
      {"Backspace", VK_BACK, false, false, false, PageCommand::kBack},
      {"Ctrl+A", 'A', true, false, false, PageCommand::kSelectAll},
      {"Ctrl+C", 'C', true, false, false, PageCommand::kCopy},
      {"a plain letter", 'A', false, false, false, PageCommand::kNone},
      {"R alone", 'R', false, false, false, PageCommand::kNone},
      {"Left alone scrolls", VK_LEFT, false, false, false, PageCommand::kNone},
      {"Ctrl+Left", VK_LEFT, true, false, false, PageCommand::kNone},
      {"Alt+F5", VK_F5, false, false, true, PageCommand::kNone},
      {"Ctrl+Alt+Left", VK_LEFT, true, false, true, PageCommand::kNone},
      {"Shift+Backspace", VK_BACK, false, true, false, PageCommand::kNone},
      {"Ctrl+Shift+C", 'C', true, true, false, PageCommand::kNone},
      {"Alt+F4 is the frame's", VK_F4, false, false, true, PageCommand::kNone},
      {"Enter", VK_RETURN, false, false, false, PageCommand::kNone},
  };
  // The row's name goes with each failure, and EXPECT lets the remaining rows still run.
  for (const Case& c : cases)
    EXPECT_EQ(quorla::CommandOfKey(c.key, c.control, c.shift, c.alt), c.command) << c.name;
}

// The items as "text" or "text (grey)", "-" for a separator.
std::vector<std::string> Items(const quorla::PageMenuFacts& facts) {
  std::vector<std::string> out;
  for (const auto& item : quorla::PageMenuItems(facts)) {
    // A separator is told apart from an item only by its kNone command.
    if (item.command == PageCommand::kNone) {
      out.push_back("-");
      continue;
    }
    std::string text;
    // Each UTF-16 unit becomes one to three bytes. For example, 0x4E00 is at least 0x800 and gives
    // 0xE0|(0x4E00>>12)=0xE4, then 0x80|0x38=0xB8, then 0x80|0x00=0x80.
    for (char16_t c : item.text) {  // UTF-8 by hand: the texts are in the BMP
      if (c < 0x80) {
        text += static_cast<char>(c);
      } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    // The enabled state is folded into the same string as the text, so a single vector comparison
    // checks both.
    out.push_back(text + (item.enabled ? "" : " (grey)"));
  }
  return out;
}

TEST(PageCommands, TheMenuForWhatLiesUnderThePointer) {
  struct Case {
    const char* name;
    // As the expected items show, the four flags are read in order as: over a link, back possible,
    // forward possible, text selected. A link adds two items and a separator before the rest.
    quorla::PageMenuFacts facts;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"a fresh page", {false, false, false, false},
       {"后退 (grey)", "前进 (grey)", "刷新", "-", "全选", "复制 (grey)"}},
      {"with history and a selection", {false, true, true, true}, {"后退", "前进", "刷新", "-", "全选", "复制"}},
      {"on a link", {true, true, false, false},
       {"在新窗口中打开", "复制快捷方式", "-", "后退", "前进 (grey)", "刷新", "-", "全选", "复制 (grey)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Items(c.facts), c.items) << c.name;
  // Each item carries the command it runs.
  const auto link = quorla::PageMenuItems({true, true, true, true});
  const std::vector<PageCommand> commands{PageCommand::kOpenInNewWindow, PageCommand::kCopyShortcut, PageCommand::kNone,
                                          PageCommand::kBack,           PageCommand::kForward,      PageCommand::kRefresh,
                                          PageCommand::kNone,           PageCommand::kSelectAll,    PageCommand::kCopy};
  // ASSERT rather than EXPECT, so that a shorter menu stops the test before the loop indexes past
  // its end.
  ASSERT_EQ(link.size(), commands.size());
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(link[i].command, commands[i]) << i;
}

}  // namespace
