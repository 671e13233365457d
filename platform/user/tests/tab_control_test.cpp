/*
 * Checks a tab control through the messages a program sends it and the notifications it sends
 * back. Strip builds a parent with the control filling its client area. It subclasses the control
 * with RecordingTabs, which logs the control's mouse messages into the Strip through
 * g_controlMessages and then passes them on. It also records each WM_NOTIFY from the control
 * together with the selection read at that moment. Because the subclass procedure reaches the log
 * only through globals, just one Strip may exist at a time. Tests then press with the pointer or
 * send TCM_ messages, and compare layout, state bits, text, selection and notifications.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pointer_input.h"
#include "window_test_support.h"
#include "win/common_controls.h"
#include "win/time.h"
#include "win/waits.h"

namespace {

using quorla_test::WindowLog;

// Passed as the control's HMENU, so it becomes the control id that every notification must carry,
// both in wParam and in idFrom.
constexpr int kId = 10000;

// What the control told its parent, with the selection it had meanwhile.
struct Told {
  // selectionThen is TCM_GETCURSEL read inside the notification. A TCN_SELCHANGING therefore shows
  // the old selection and a TCN_SELCHANGE shows the new one.
  UINT code;
  LRESULT selectionThen;
  bool operator==(const Told&) const = default;
};
// Lets gtest print a Told when two vectors of them differ.
std::ostream& operator<<(std::ostream& out, const Told& t) {
  return out << "{code " << static_cast<int>(t.code) << ", selection " << t.selectionThen << "}";
}

// The subclass procedure gets no Strip, so it finds the log here. Strip sets this before creating
// the control and clears it after destroying it.
std::vector<UINT>* g_controlMessages = nullptr;
// The control's own procedure, returned when Strip swaps in RecordingTabs; every message is
// forwarded to it.
WNDPROC g_tabProc = nullptr;

// Only the WM_MOUSEFIRST..WM_MOUSELAST range is logged. Forwarding every message unchanged keeps
// the control's behaviour as it would be without the subclass.
LRESULT CALLBACK RecordingTabs(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_controlMessages && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) g_controlMessages->push_back(message);
  return CallWindowProcW(g_tabProc, hwnd, message, wParam, lParam);
}

// A parent at (0,0)-(600,200) on screen with a tab control over its whole
// client area, its tabs w by h.
struct Strip {
  WindowLog log;
  HWND parent = nullptr, tabs = nullptr;
  std::vector<Told> told;
  std::vector<UINT> controlMessages;
  // The answer to TCN_SELCHANGING; TRUE refuses the change and keeps the old selection.
  LRESULT refuseChanging = FALSE;

  // The WM_NOTIFY handler and the global log are set before the windows exist, so nothing the
  // control sends later is missed. The handler ignores notifications not sent by `tabs`, such as
  // those a tooltip sends.
  explicit Strip(int count = 3, int w = 96, int h = 27) {
    g_controlMessages = &controlMessages;
    log.handlers[WM_NOTIFY] = [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom != tabs) return 0;
      EXPECT_EQ(wParam, static_cast<WPARAM>(kId));
      EXPECT_EQ(header->idFrom, static_cast<UINT_PTR>(kId));
      told.push_back(Told{header->code, SendMessageW(tabs, TCM_GETCURSEL, 0, 0)});
      return header->code == TCN_SELCHANGING ? refuseChanging : 0;
    };
    parent = quorla_test::MakeTopLevel(WS_POPUP | WS_VISIBLE, 0, 0, 600, 200);
    // TCS_FIXEDWIDTH makes every tab exactly the width set by TCM_SETITEMSIZE below. There is no
    // multi-line style, so all tabs stay in one row.
    tabs = CreateWindowExW(0, WC_TABCONTROLW, nullptr, WS_CHILD | WS_VISIBLE | TCS_FIXEDWIDTH, 0, 0, 600, 200,
                           parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), nullptr, nullptr);
    EXPECT_NE(tabs, nullptr);
    // The swap happens after creation, so the control's creation messages never reach the log.
    g_tabProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingTabs)));
    SendMessageW(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(w), static_cast<WORD>(h)));
    // Items are "tab 0", "tab 1" and so on, with lParam 100 + i, which later tests read back.
    for (int i = 0; i < count; ++i) Insert(i, u"tab " + std::u16string(1, static_cast<char16_t>(u'0' + i)), 100 + i);
    quorla_test::DispatchPending();
    // Whatever the set-up made the control send is dropped, so each test starts with empty logs.
    told.clear();
    controlMessages.clear();
  }
  ~Strip() {
    // Drops any message filter a test installed, so it does not outlive the windows it relays to.
    quorla_test::SetMessageFilter(nullptr);
    DestroyWindow(parent);
    // Cleared only after the control is gone, so messages sent during destruction still land in
    // this Strip's own vector.
    g_controlMessages = nullptr;
    quorla_test::DispatchPending();
  }

  // Returns the new item's index, or -1 when the control refuses the position.
  LRESULT Insert(int at, std::u16string text, LPARAM param) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text.data();
    item.lParam = param;
    return SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  }
  // Edges are left, top, right, bottom; index 2 is the right edge that the next tab's left edge
  // must equal.
  quorla_test::Edges TabEdges(int index) const {
    RECT rect{};
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return quorla_test::EdgesOf(rect);
  }
  LRESULT Selection() const { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0); }
  int Count() const { return static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)); }
  void Press(int x, int y) {
    const POINT at = quorla_test::ScreenPoint(tabs, x, y);
    quorla_test::PointerPress(tabs, at);
    quorla_test::PointerRelease(tabs, at);
  }
  // cchTextMax is `units`, and the terminator counts against it, so 4 units give "tab" from "tab
  // 1".
  std::u16string Text(int index, int units = 256) const {
    std::vector<WCHAR> buffer(static_cast<size_t>(units) + 1, u'#');
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer.data();
    item.cchTextMax = units;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return std::u16string(buffer.data());
  }
  // Only the bits in `mask` are read; the others come back as 0.
  DWORD State(int index, DWORD mask) const {
    TCITEMW item{};
    item.mask = TCIF_STATE;
    item.dwStateMask = mask;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return item.dwState;
  }
  // Only the bits in `mask` are written; the item's other state bits keep their values.
  void SetState(int index, DWORD mask, DWORD state) {
    TCITEMW item{};
    item.mask = TCIF_STATE;
    item.dwStateMask = mask;
    item.dwState = state;
    SendMessageW(tabs, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
};

TEST(TabControl, TabsLieSideBySideFromTwoPixelsInAtTheirFixedSize) {
  struct Case {
    int count, w, h;
    int index;
    quorla_test::Edges expected;
  } cases[] = {
      {10, 96, 27, 0, {2, 2, 98, 29}},
      {10, 96, 27, 9, {866, 2, 962, 29}},
      {2, 180, 27, 1, {182, 2, 362, 29}},
      {3, 1, 27, 2, {4, 2, 5, 29}},
      {1, 50, 20, 0, {2, 2, 52, 22}},
      {5, 113, 31, 3, {341, 2, 454, 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " tabs of " << c.w << " by " << c.h << ", tab " << c.index);
    Strip strip(c.count, c.w, c.h);
    EXPECT_EQ(strip.TabEdges(c.index), c.expected);
    // Every tab starts where the one before it ends.
    for (int i = 1; i < c.count; ++i) EXPECT_EQ(strip.TabEdges(i - 1)[2], strip.TabEdges(i)[0]);
    RECT rect{};
    // An index one past the last item has no rectangle, so the call returns FALSE.
    EXPECT_FALSE(SendMessageW(strip.tabs, TCM_GETITEMRECT, static_cast<WPARAM>(c.count), reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(SendMessageW(strip.tabs, TCM_GETROWCOUNT, 0, 0), 1);
  }
}

TEST(TabControl, SettingTheSizeAnswersThePreviousOne) {
  Strip strip(2, 180, 27);
  // The result packs the previous size, with the width in the low word and the height in the high
  // word. Tab 1 at the new size 96 by 30 spans 98 to 194 and 2 to 32.
  const LRESULT previous = SendMessageW(strip.tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(96, 30));
  EXPECT_EQ(LOWORD(static_cast<ULONG_PTR>(previous)), 180);
  EXPECT_EQ(HIWORD(static_cast<ULONG_PTR>(previous)), 27);
  EXPECT_EQ(strip.TabEdges(1), (quorla_test::Edges{98, 2, 194, 32}));
}

// With three tabs of 96 by 27, a tab covers x from its left edge up to but not including its right
// edge. Examples: 97 is tab 0 and 98 is tab 1; 290 is past tab 2, which ends there. Rows run from
// y 2 to 28, so y 29 and y 1 miss. Flags start as 0xFFFF to prove the control overwrites them; a
// null record gives -1.
TEST(TabControl, HitTestsFindTheTabAtEachEdgeAndNothingOutside) {
  struct Case {
    POINT point;
    int expected;
  } cases[] = {
      {{2, 2}, 0},     {{1, 2}, -1},    {{97, 10}, 0},   {{98, 10}, 1},   {{193, 28}, 1}, {{194, 28}, 2},
      {{289, 15}, 2},  {{290, 15}, -1}, {{50, 1}, -1},   {{50, 29}, -1},  {{50, 28}, 0},  {{-5, 10}, -1},
      {{500, 100}, -1},
  };
  Strip strip(3, 96, 27);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.point.x << "," << c.point.y);
    TCHITTESTINFO info{c.point, 0xFFFF};
    EXPECT_EQ(SendMessageW(strip.tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.expected);
    EXPECT_EQ(info.flags, c.expected < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL);
  }
  EXPECT_EQ(SendMessageW(strip.tabs, TCM_HITTEST, 0, 0), -1);
}

TEST(TabControl, ItemsKeepTextParamAndFreeStateBitsWhileTheSelectionOwnsButtonPressed) {
  Strip strip(3);
  // The first item inserted into an empty control becomes the selection.
  ASSERT_EQ(strip.Selection(), 0);  // the first item inserted became the selection
  // Bits other than TCIS_BUTTONPRESSED (0x0001) belong to the program and are kept exactly as set.
  strip.SetState(1, 0x3000, 0x1000);
  strip.SetState(2, 0x3C00, 0x2C00);
  strip.SetState(1, TCIS_BUTTONPRESSED, TCIS_BUTTONPRESSED);  // cannot select
  struct Case {
    int index;
    DWORD mask;
    DWORD expected;
  } cases[] = {
      {0, 0x3C01, TCIS_BUTTONPRESSED},
      {1, 0x3C01, 0x1000},
      {1, 0x2000, 0},
      {2, 0x3C01, 0x2C00},
      {2, 0x0400, 0x0400},
      {2, 0x0001, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "item " << c.index << " mask " << std::hex << c.mask);
    EXPECT_EQ(strip.State(c.index, c.mask), c.expected);
  }
  EXPECT_EQ(strip.Selection(), 0);
  SendMessageW(strip.tabs, TCM_SETCURSEL, 2, 0);
  // Selecting item 2 moves the pressed bit from item 0 to item 2 while item 2's own bits stay
  // 0x2C00.
  EXPECT_EQ(strip.State(2, 0x3C01), 0x2C00u | TCIS_BUTTONPRESSED);
  EXPECT_EQ(strip.State(0, 0x3C01), 0u);
  // Under a mask only the masked bits change.
  strip.SetState(2, 0x3000, 0x1000);
  EXPECT_EQ(strip.State(2, 0xFFFF), 0x1C00u | TCIS_BUTTONPRESSED);

  for (int i = 0; i < 3; ++i) {
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    ASSERT_TRUE(SendMessageW(strip.tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 100 + i);
  }
  EXPECT_EQ(strip.Text(1), u"tab 1");
  EXPECT_EQ(strip.Text(1, 4), u"tab");  // three units and the terminator
  // Text outside ASCII must come back unit for unit.
  std::u16string title = u"淘宝网 - 首页";
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = title.data();
  EXPECT_TRUE(SendMessageW(strip.tabs, TCM_SETITEMW, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(strip.Text(1), title);
  EXPECT_EQ(strip.Text(0), u"tab 0");  // the others keep theirs
}

// Each case uses an index with no item: in an empty control, negative, equal to the count, far
// past it, or 1 when there is one item. Every read, write, delete and select must fail and leave
// the items and the selection unchanged.
TEST(TabControl, ReadingAnIndexWithoutAnItemFailsAndHandsBackNothing) {
  struct Case {
    int count;
    int index;
  } cases[] = {{0, 0}, {3, -1}, {3, 3}, {3, 1000}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " items, index " << c.index);
    Strip strip(c.count);
    // The record starts filled with values that a failing read must clear: the state must become
    // 0, the lParam 0 and the text empty.
    WCHAR text[16] = u"garbage";
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_STATE;
    item.dwState = 0x3001;
    item.dwStateMask = 0x3C01;
    item.pszText = text;
    item.cchTextMax = 16;
    item.lParam = 0x1234;
    EXPECT_FALSE(SendMessageW(strip.tabs, TCM_GETITEMW, static_cast<WPARAM>(c.index), reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.dwState, 0u);
    EXPECT_EQ(item.lParam, 0);
    EXPECT_EQ(std::u16string(text), u"");
    EXPECT_FALSE(SendMessageW(strip.tabs, TCM_SETITEMW, static_cast<WPARAM>(c.index), reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessageW(strip.tabs, TCM_DELETEITEM, static_cast<WPARAM>(c.index), 0));
    EXPECT_EQ(SendMessageW(strip.tabs, TCM_SETCURSEL, static_cast<WPARAM>(c.index), 0), -1);
    EXPECT_EQ(strip.Count(), c.count);
    EXPECT_EQ(strip.Selection(), c.count ? 0 : -1);
  }
}

// Insertion at or before the selected index moves the selection up by one, and the insert returns
// the new index. An index past the end appends, giving 3. Deleting an earlier item moves the
// selection down; deleting the selected item leaves -1.
TEST(TabControl, InsertingAndDeletingMoveTheSelectionWithItsItem) {
  struct Case {
    const char* what;
    int select;       // before the change
    bool insert;      // else delete
    int at;
    LRESULT result;
    int selection;    // after
    std::u16string selectedText;
  } cases[] = {
      {"insert before the selection", 1, true, 0, 0, 2, u"tab 1"},
      {"insert at the selection", 1, true, 1, 1, 2, u"tab 1"},
      {"insert after the selection", 1, true, 2, 2, 1, u"tab 1"},
      {"insert past the end appends", 1, true, 50, 3, 1, u"tab 1"},
      {"delete before the selection", 2, false, 0, TRUE, 1, u"tab 2"},
      {"delete after the selection", 0, false, 2, TRUE, 0, u"tab 0"},
      {"delete the selection leaves none", 1, false, 1, TRUE, -1, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Strip strip(3);
    SendMessageW(strip.tabs, TCM_SETCURSEL, static_cast<WPARAM>(c.select), 0);
    const LRESULT result = c.insert ? strip.Insert(c.at, u"new", 7)
                                    : SendMessageW(strip.tabs, TCM_DELETEITEM, static_cast<WPARAM>(c.at), 0);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(strip.Selection(), c.selection);
    if (c.selection >= 0) {
      EXPECT_EQ(strip.Text(c.selection), c.selectedText);
    }
    EXPECT_EQ(strip.Count(), c.insert ? 4 : 2);
    EXPECT_TRUE(strip.told.empty());  // none of them tells the parent
  }
  Strip strip(3);
  // After all items are deleted, the next insert becomes the selection again, just as the first
  // insert did at creation. An insert at -1 is refused with -1.
  EXPECT_TRUE(SendMessageW(strip.tabs, TCM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(strip.Count(), 0);
  EXPECT_EQ(strip.Selection(), -1);
  EXPECT_EQ(strip.Insert(0, u"again", 1), 0);
  EXPECT_EQ(strip.Selection(), 0);
  EXPECT_EQ(strip.Insert(-1, u"nowhere", 1), -1);
}

// The press is on tab 1, which spans 98..194, in all but the edge cases. TCN_SELCHANGING comes
// while the old selection is still current, then TCN_SELCHANGE with the new one. (289, 28) is the
// last pixel of tab 2, since its right edge is 290 and its bottom is 29. A refused change sends
// only TCN_SELCHANGING.
TEST(TabControl, APressSelectsWithChangingThenChangeAndOnlyWhenTheSelectionMoves) {
  struct Case {
    const char* what;
    int startSelection;
    POINT press;
    LRESULT refuse;
    std::vector<Told> told;
    LRESULT selection;
  } cases[] = {
      {"another tab", 0, {150, 10}, FALSE, {{TCN_SELCHANGING, 0}, {TCN_SELCHANGE, 1}}, 1},
      {"the last tab's last pixel", 0, {289, 28}, FALSE, {{TCN_SELCHANGING, 0}, {TCN_SELCHANGE, 2}}, 2},
      {"the selected tab", 1, {150, 10}, FALSE, {}, 1},
      {"below the row", 0, {150, 29}, FALSE, {}, 0},
      {"right of the last tab", 0, {290, 10}, FALSE, {}, 0},
      {"the parent keeps the selection", 0, {150, 10}, TRUE, {{TCN_SELCHANGING, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Strip strip(3);
    SendMessageW(strip.tabs, TCM_SETCURSEL, static_cast<WPARAM>(c.startSelection), 0);
    strip.refuseChanging = c.refuse;
    strip.Press(c.press.x, c.press.y);
    EXPECT_EQ(strip.told, c.told);
    EXPECT_EQ(strip.Selection(), c.selection);
    // The press and release together must leave no mouse capture behind.
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST(TabControl, SelectingByMessageTellsNobody) {
  Strip strip(3);
  // TCM_SETCURSEL answers the previous selection; selecting the current item again answers that
  // same index.
  EXPECT_EQ(SendMessageW(strip.tabs, TCM_SETCURSEL, 2, 0), 0);
  EXPECT_EQ(SendMessageW(strip.tabs, TCM_SETCURSEL, 1, 0), 2);
  EXPECT_EQ(SendMessageW(strip.tabs, TCM_SETCURSEL, 1, 0), 1);
  // Posted notifications would arrive here, so an empty log after dispatching means none were sent
  // at all.
  quorla_test::DispatchPending();
  EXPECT_TRUE(strip.told.empty());
}

TEST(TabControl, TheSecondPressOfADoubleClickIsAPress) {
  Strip strip(3);
  // The first press leaves tab 1 selected; the selection is then set back to 0 by message, which
  // tells nobody.
  strip.Press(150, 10);
  ASSERT_EQ(strip.Selection(), 1);
  SendMessageW(strip.tabs, TCM_SETCURSEL, 0, 0);
  strip.told.clear();
  // Close in time and place to the first press, so the class's CS_DBLCLKS turns this press into
  // WM_LBUTTONDBLCLK. The control must still select with both notifications.
  strip.Press(151, 11);
  EXPECT_EQ(strip.controlMessages,
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  EXPECT_EQ(strip.told, (std::vector<Told>{{TCN_SELCHANGING, 0}, {TCN_SELCHANGE, 1}}));
  EXPECT_EQ(strip.Selection(), 1);
}

TEST(TabControl, ItsTooltipsTextRequestsReachTheParentAndItsAnswerComesBack) {
  Strip strip(3);
  HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, strip.parent, nullptr, nullptr, nullptr);
  ASSERT_NE(tooltip, nullptr);
  SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
  // The answer is the previous tooltip, and 0 means the control had none.
  EXPECT_EQ(SendMessageW(strip.tabs, TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tooltip), 0), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(strip.tabs, TCM_GETTOOLTIPS, 0, 0)), tooltip);
  // The strip's tools: tab i is tool i + 1, its text asked for each time.
  for (int i = 0; i < 3; ++i) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = strip.tabs;
    // Tool ids start at 1, so tool i + 1 covers tab i and the handler maps idFrom back to the tab
    // by subtracting one.
    info.uId = static_cast<UINT_PTR>(i + 1);
    SendMessageW(strip.tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info.rect));
    info.lpszText = LPSTR_TEXTCALLBACKW;
    ASSERT_TRUE(SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
  }
  std::vector<std::pair<HWND, UINT_PTR>> asked;
  // Replaces Strip's WM_NOTIFY handler, so `told` records nothing after this point. The
  // replacement answers each text request with the tab's own text.
  strip.log.handlers[WM_NOTIFY] = [&](HWND, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    EXPECT_EQ(wParam, header->idFrom);
    if (header->code != TTN_GETDISPINFOW) return 0;
    asked.emplace_back(header->hwndFrom, header->idFrom);
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    const std::u16string text = strip.Text(static_cast<int>(header->idFrom) - 1);
    // szText holds 80 units, so at most 79 are copied and the terminator follows them.
    text.copy(info->szText, 79);
    info->szText[std::min<size_t>(text.size(), 79)] = 0;
    return 0;
  };
  // Mouse messages reach the tooltip as the frame's pre-translation relays them.
  static HWND s_tooltip;
  s_tooltip = tooltip;
  quorla_test::SetMessageFilter([](MSG* msg) -> BOOL {
    if ((msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) || msg->message == WM_MOUSELEAVE)
      SendMessageW(s_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return FALSE;
  });
  // (150, 12) lies in tab 1, whose tool has id 2.
  quorla_test::PointerMove(strip.tabs, quorla_test::ScreenPoint(strip.tabs, 150, 12));
  const DWORD start = GetTickCount();
  while (!IsWindowVisible(tooltip) && GetTickCount() - start < 60000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    quorla_test::DispatchPending();
  }
  EXPECT_TRUE(IsWindowVisible(tooltip));  // an empty answer would show nothing
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), std::make_pair(tooltip, static_cast<UINT_PTR>(2)));

  // Notifications of other windows stay with the control.
  asked.clear();
  // A TTN_GETDISPINFOW that names the parent rather than the control's tooltip, sent to the
  // control itself.
  NMTTDISPINFOW foreign{};
  foreign.hdr.hwndFrom = strip.parent;
  foreign.hdr.idFrom = 1;
  foreign.hdr.code = TTN_GETDISPINFOW;
  SendMessageW(strip.tabs, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&foreign));
  // The control keeps a notification it did not send, so the parent's handler never sees it.
  EXPECT_TRUE(asked.empty());
  quorla_test::SetMessageFilter(nullptr);
  DestroyWindow(tooltip);
}

TEST(TabControl, TheClassTakesDoubleClicksAndTheControlPaintsNothing) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExW(nullptr, WC_TABCONTROLW, &info));
  EXPECT_TRUE(info.style & CS_DBLCLKS);
  Strip strip(3);
  // The window is first filled with a known colour; an erase-and-paint pass must leave every
  // sampled pixel that colour.
  quorla_test::FillWindow(strip.tabs, RGB(10, 200, 30));
  InvalidateRect(strip.tabs, nullptr, TRUE);
  UpdateWindow(strip.tabs);
  // Neither its background nor a tab was drawn over what was there.
  for (POINT p : {POINT{5, 5}, POINT{150, 15}, POINT{400, 100}}) EXPECT_EQ(quorla_test::PixelOf(strip.tabs, p.x, p.y), RGB(10, 200, 30));
}

}  // namespace
