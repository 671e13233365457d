/*
 * Tests the modal dialog against templates that TemplateWriter builds in memory, with a fresh main
 * window set as the application's main window for each test. CProbeDialog logs its data exchanges,
 * its initialisation and OK or Cancel, and posts keys or other messages from OnInitDialog so that
 * they arrive once the modal loop runs. Each test then checks DoModal's result and the logged
 * steps. CListDialog binds a list view and measures where it and the dialog end up, through a
 * message it posts to itself. CMain records what reaches the main window's pre-translation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "afx/afxcmn.h"
#include "afx/afxwin.h"
#include "afx_test_support.h"
#include "dialog_template_writer.h"
#include "win/resources.h"

namespace {

using afx_test::RawClass;
using quorla_test::TemplateItem;
using quorla_test::TemplateName;
using quorla_test::TemplateSpec;
using quorla_test::TemplateWriter;

constexpr int kItemId = 1005;
constexpr UINT WM_END_FROM_THREAD = WM_USER + 40;
constexpr UINT WM_NOTE = WM_USER + 41;
constexpr UINT WM_LOOK = WM_USER + 50;
constexpr int kListId = 2000;

// A 228 x 143 unit dialog with one item, as the settings and watch-list
// dialogs are.
std::vector<DWORD> OneItemTemplate(bool extended, std::u16string title, TemplateItem item) {
  // One popup with a system menu and a font, sized 228 x 143 dialog units; extended chooses the
  // extended template format.
  TemplateSpec spec;
  spec.extended = extended;
  spec.style = WS_POPUP | WS_SYSMENU | DS_FIXEDSYS;
  spec.withFont = true;
  spec.cx = 228;
  spec.cy = 143;
  spec.title = std::move(title);
  spec.items.push_back(std::move(item));
  return TemplateWriter().Write(spec);
}

class CItem : public CWnd {};

struct Post {
  HWND hwnd;  // null: the dialog's item
  UINT message;
  WPARAM wParam;
};

// Records its steps; what it does on its own is set by the test.
class CProbeDialog : public CDialog {
 public:
  using CDialog::CDialog;
  std::vector<std::string> steps;
  std::vector<UINT> firstMessages;
  bool swallowEnter = false;
  bool endFromThread = false;
  std::vector<Post> toPost;  // posted from OnInitDialog
  CItem item;
  bool ownerDisabledMeanwhile = false;
  std::thread ender;

  ~CProbeDialog() override {
    if (ender.joinable()) ender.join();
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only the first three messages are kept, enough to see whether WM_NCCREATE reached the
    // object.
    if (firstMessages.size() < 3) firstMessages.push_back(message);
    return CDialog::WindowProc(message, wParam, lParam);
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    // Returning TRUE keeps the key from IsDialogMessageW, so Enter never becomes IDOK.
    if (swallowEnter && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
      steps.push_back("enter swallowed");
      return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
  }

 protected:
  void DoDataExchange(CDataExchange* exchange) override {
    steps.push_back(exchange->m_bSaveAndValidate ? "exchange save" : "exchange load");
    DDX_Control(exchange, kItemId, item);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    steps.push_back(IsWindowVisible() ? "init visible" : "init hidden");
    // For a popup dialog, GetParent returns the owner, here the main window while DoModal holds
    // it.
    HWND owner = ::GetParent(m_hWnd);
    ownerDisabledMeanwhile = owner && !::IsWindowEnabled(owner);
    // The messages are posted, so they are handled only once DoModal's loop pulls them. A null
    // hwnd targets the item, which the load exchange in CDialog::OnInitDialog has just bound.
    for (const Post& post : toPost) ::PostMessageW(post.hwnd ? post.hwnd : item.m_hWnd, post.message, post.wParam, 0);
    if (endFromThread) {
      HWND self = m_hWnd;
      // The 50 ms sleep lets the modal loop reach GetMessageW before the cross-thread send
      // arrives. The destructor joins the thread.
      ender = std::thread([self] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::SendMessageW(self, WM_END_FROM_THREAD, 0, 0);
      });
    }
    return TRUE;
  }
  void OnOK() override {
    steps.push_back("ok");
    CDialog::OnOK();
  }
  void OnCancel() override {
    steps.push_back("cancel");
    CDialog::OnCancel();
  }
  LRESULT OnEndFromThread(WPARAM, LPARAM) {
    steps.push_back("ended by another thread");
    EndDialog(5);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeDialog, CDialog)
  ON_MESSAGE(WM_END_FROM_THREAD, OnEndFromThread)
END_MESSAGE_MAP()

class CListDialog : public CDialog {
 public:
  CListCtrl list;
  POINT moveTo{-1, -1};  // where OnInitDialog moves the dialog; (-1, -1): nowhere
  RECT seen{};           // the dialog once its loop runs
  RECT listSeen{};       // the list in the dialog's client area
  bool boundInInit = false;

 protected:
  void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, kListId, list); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // True only if the load exchange in CDialog::OnInitDialog had already subclassed the list and
    // its header control exists.
    boundInInit = list.m_hWnd == ::GetDlgItem(m_hWnd, kListId) && list.GetHeaderCtrl() != nullptr;
    if (moveTo.x >= 0) SetWindowPos(nullptr, moveTo.x, moveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Posted, so OnLook runs after WM_INITDIALOG returns and any centring by OnInitDialogMessage
    // has happened.
    PostMessage(WM_LOOK);
    return TRUE;
  }
  LRESULT OnLook(WPARAM, LPARAM) {
    GetWindowRect(&seen);
    list.GetWindowRect(&listSeen);
    // Turns screen coordinates into dialog client coordinates, so the check compares against the
    // template's layout.
    ScreenToClient(&listSeen);
    EndDialog(IDCANCEL);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListDialog, CDialog)
  ON_MESSAGE(WM_LOOK, OnLook)
END_MESSAGE_MAP()

// The application's main window, noting the messages the modal loop's
// pre-translate step offers it.
class CMain : public CWnd {
 public:
  std::vector<UINT> offered;
  BOOL PreTranslateMessage(MSG* msg) override {
    // Returns FALSE, so it only watches; every message still continues to its normal handling.
    if (msg->message == WM_KEYDOWN || msg->message == WM_NOTE) offered.push_back(msg->message);
    return FALSE;
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A hidden popup; each test that needs the owner visible shows it itself.
    ASSERT_TRUE(main.CreateEx(0, RawClass(), u"main", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    app.m_pMainWnd = &main;
  }
  void TearDown() override { app.m_pMainWnd = nullptr; }

  CWinApp app{u"dialogs"};
  CMain main;
  // One item of the raw class with identifier kItemId at (9, 94), 34 x 12 units, visible and a tab
  // stop.
  std::vector<DWORD> storage = OneItemTemplate(false, u"Quorla购物浏览器设置",
                                               {TemplateName::Text(RawClass()), {}, kItemId, 9, 94, 34, 12,
                                                WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, {}, 0});
};

// In each case the log shows "init hidden", so the dialog is not shown during OnInitDialog, and
// "exchange save" comes only on the OK path.
TEST_F(DialogTest, KeysEndTheDialogThroughItsOwnPreTranslation) {
  const struct {
    const char* name;
    std::vector<WPARAM> keys;
    bool swallowEnter;
    INT_PTR result;
    std::vector<std::string> steps;
  } cases[] = {
      {"Enter", {VK_RETURN}, false, IDOK, {"exchange load", "init hidden", "ok", "exchange save"}},
      {"Esc", {VK_ESCAPE}, false, IDCANCEL, {"exchange load", "init hidden", "cancel"}},
      {"Enter swallowed, then Esc",
       {VK_RETURN, VK_ESCAPE},
       true,
       IDCANCEL,
       {"exchange load", "init hidden", "enter swallowed", "cancel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    main.offered.clear();
    CProbeDialog dialog;
    ASSERT_TRUE(dialog.InitModalIndirect(quorla_test::AsTemplate(storage), &main));
    dialog.swallowEnter = c.swallowEnter;
    // The keys are posted to the item, not to the dialog, so IsDialogMessageW must route them
    // through the dialog.
    for (WPARAM key : c.keys) dialog.toPost.push_back({nullptr, WM_KEYDOWN, key});
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.steps, c.steps);
    // The dialog took its keys: the main window's pre-translation never saw them.
    EXPECT_TRUE(main.offered.empty());
    // DoModal destroys the window, and the subclassed item is unbound along with it.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.item.m_hWnd, nullptr);
  }
}

TEST_F(DialogTest, BoundFromTheFirstMessageWithItsOwnerDisabledMeanwhile) {
  CProbeDialog dialog;
  ASSERT_TRUE(dialog.InitModalIndirect(quorla_test::AsTemplate(storage), &main));
  // Messages of other windows meet the application's pre-translate step
  // inside the dialog's loop too.
  dialog.toPost.push_back({main.m_hWnd, WM_NOTE, 0});
  // Esc is posted last, so the dialog is still open when WM_NOTE reaches the main window.
  dialog.toPost.push_back({nullptr, WM_KEYDOWN, VK_ESCAPE});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_FALSE(dialog.firstMessages.empty());
  EXPECT_NE(std::find(dialog.firstMessages.begin(), dialog.firstMessages.end(), WM_NCCREATE),
            dialog.firstMessages.end());
  EXPECT_TRUE(dialog.ownerDisabledMeanwhile);
  EXPECT_TRUE(main.IsWindowEnabled());
  // Only WM_NOTE is recorded; the Esc keydown aimed at the dialog never reached the main window.
  EXPECT_EQ(main.offered, std::vector<UINT>{WM_NOTE});
}

TEST_F(DialogTest, EndDialogFromAMessageSentByAnotherThreadEndsTheLoop) {
  CProbeDialog dialog;
  ASSERT_TRUE(dialog.InitModalIndirect(quorla_test::AsTemplate(storage), &main));
  dialog.endFromThread = true;
  // 5 is the value OnEndFromThread gives EndDialog, which ends the loop while it waits.
  EXPECT_EQ(dialog.DoModal(), 5);
  EXPECT_EQ(dialog.steps.back(), "ended by another thread");
}

TEST_F(DialogTest, TemplatesFromTheProgramsResources) {
  // Registers the template under identifier 381; nothing is registered under 382.
  ASSERT_TRUE(RegisterResourceW(nullptr, RT_DIALOG, MAKEINTRESOURCEW(381), storage.data(),
                                static_cast<DWORD>(storage.size() * sizeof(DWORD))));
  CProbeDialog found(381, &main);
  found.toPost.push_back({nullptr, WM_KEYDOWN, VK_RETURN});
  EXPECT_EQ(found.DoModal(), IDOK);
  CProbeDialog missing(382, &main);
  // With no template, DoModal returns before creation, so no step is logged and the owner is never
  // disabled.
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_TRUE(missing.steps.empty());
  EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(DialogTest, QuitEndsTheLoopAndIsPostedAgain) {
  CProbeDialog dialog;
  ASSERT_TRUE(dialog.InitModalIndirect(quorla_test::AsTemplate(storage), &main));
  // The quit is queued before DoModal, so the first GetMessageW takes it and EndDialog never runs;
  // the result stays -1.
  PostQuitMessage(3);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(DialogTest, TheOwnerHasTheKeyboardBackHoweverTheLoopEnds) {
  // Shows the main window at (0, 0) so it can be active and hold the focus that the dialog must
  // hand back.
  main.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  CItem box;
  ASSERT_TRUE(box.CreateEx(0, RawClass(), u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, main.m_hWnd, nullptr));
  const struct {
    const char* name;
    std::vector<WPARAM> keys;  // posted to the dialog's item
    bool quit;
  } cases[] = {
      {"Esc", {VK_ESCAPE}, false},
      {"Enter", {VK_RETURN}, false},
      {"WM_QUIT", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The focus sits on a child of the main window, so the check is that focus returns to that
    // child, not merely to the owner.
    box.SetFocus();
    ASSERT_EQ(::GetActiveWindow(), main.m_hWnd);
    CProbeDialog dialog;
    ASSERT_TRUE(dialog.InitModalIndirect(quorla_test::AsTemplate(storage), &main));
    for (WPARAM key : c.keys) dialog.toPost.push_back({nullptr, WM_KEYDOWN, key});
    if (c.quit) PostQuitMessage(2);
    dialog.DoModal();
    if (c.quit) {
      MSG msg;
      // The quit that DoModal posted again is removed here, so it does not spill into the next
      // case.
      EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
    EXPECT_EQ(::GetFocus(), box.m_hWnd) << "the focus where it was before the dialog";
  }
  box.DestroyWindow();
}

// Where a modal dialog opens, and a list control bound to a dialog made
// from an extended template, as the watch-list dialog is.
TEST_F(DialogTest, ADialogItsInitialisationLeftInPlaceOpensCentredOverItsOwner) {
  // Owner at (50, 50), 400 x 300, so its centre is (250, 200).
  main.SetWindowPos(nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  // An extended template with a report-style list view at (1, 32), 200 x 100 units.
  const std::vector<DWORD> list = OneItemTemplate(
      true, u"", {TemplateName::Text(u"SysListView32"), {}, kListId, 1, 32, 200, 100,
                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_ALIGNLEFT, 0, {}, 0});
  // 228 × 143 dialog units at 6 × 13 pixels per 4 × 8: 342 × 232 pixels.
  struct Case {
    const char* name;
    POINT moveTo;
    POINT expected;
  } cases[] = {
      {"left where the template put it", {-1, -1}, {50 + 200 - 171, 50 + 150 - 116}},
      {"moved by its initialisation", {5, 7}, {5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CListDialog dialog;
    dialog.moveTo = c.moveTo;
    ASSERT_TRUE(dialog.InitModalIndirect(quorla_test::AsTemplate(list), &main));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.boundInInit);
    // A dialog left in place: the centre minus half the size, 250 - 171 = 79 and 200 - 116 = 84. A
    // dialog moved to (5, 7) keeps that position.
    EXPECT_EQ(CRect(dialog.seen), CRect(c.expected.x, c.expected.y, c.expected.x + 342, c.expected.y + 232));
    // The list at (1, 32) dialog units: 2 and 52 pixels.
    EXPECT_EQ(CRect(dialog.listSeen).TopLeft(), CPoint(2, 52));
    EXPECT_EQ(dialog.list.m_hWnd, nullptr) << "unbound with the dialog";
  }
}

}  // namespace
