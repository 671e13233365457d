// The browser view against scripted events: what it asks of the main
// window, the navigation hook (top level only), adoption and discarding of
// new-window views, the capture timer.
#include <chrono>
#include <thread>

#include "engine_test_environment.h"
#include "url_filter.h"
#include "view_test_support.h"

namespace view_test {
namespace {

using afx_ole_test::PumpFor;
using afx_ole_test::PumpUntil;

// Widens each byte to one char16_t, which holds only for ASCII text such as the test server's
// addresses.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// One scripted event of a tab view: its kind, whether it is the page's own
// (else a frame's), its address.
struct Step {
  // kBefore is fed to BeforeNavigate and kComplete to DocumentComplete.
  enum Kind { kBefore, kComplete } kind;
  bool top;
  std::u16string url;
};

const std::u16string kShop = u"http://item.shop.example/1.html";
const std::u16string kAd = u"http://ads.example/frame.html";

TEST_F(ViewTest, NavigationHandlerCalledForThePageOnly) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::u16string> navigations;  // what the main window's handler was told
  };
  // Taken together the cases give one rule: after a top-level start is reported, no further start
  // is reported until a top-level completion, which reports the page again and rearms; frames and
  // the blank page never report. In "the completion rearms", kShop is told at its start and again
  // at its completion, then kAd at the next start.
  const Case cases[] = {
      {"a page's start", {{Step::kBefore, true, kShop}}, {kShop}},
      {"a frame's start is no navigation", {{Step::kBefore, false, kAd}, {Step::kBefore, true, kShop}}, {kShop}},
      {"a second start before the completion", {{Step::kBefore, true, kShop}, {Step::kBefore, true, kAd}}, {kShop}},
      {"the blank page is no navigation", {{Step::kBefore, true, u"about:blank"}, {Step::kBefore, true, kShop}},
       {kShop}},
      {"the completion rearms",
       {{Step::kBefore, true, kShop}, {Step::kComplete, true, kShop}, {Step::kBefore, true, kAd}},
       {kShop, kShop, kAd}},
      {"a frame's completion neither calls nor rearms",
       {{Step::kBefore, true, kShop}, {Step::kComplete, false, kAd}, {Step::kBefore, false, kAd},
        {Step::kBefore, true, kAd}},
       {kShop}},
      {"a late frame after the completion",
       {{Step::kBefore, true, kShop}, {Step::kComplete, true, kShop}, {Step::kBefore, false, kAd}},
       {kShop, kShop}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh view per case, so what one case armed cannot carry into the next.
    CKQIEView* tab = MakeView(1);
    ASSERT_NE(tab, nullptr);
    owner.calls.clear();
    for (const Step& step : c.steps) {
      // Top gives the view's own page dispatch and Frame a sub-frame's; the view tells page from
      // frame by which one it receives.
      IDispatch* dispatch = step.top ? Top(tab) : Frame();
      // A tab's navigations are never cancelled, whatever the step.
      if (step.kind == Step::kBefore)
        EXPECT_FALSE(BeforeNavigate(tab, dispatch, step.url));
      else
        DocumentComplete(tab, dispatch, step.url);
    }
    EXPECT_EQ(owner.Of("navigate"), c.navigations);
    // A tab's own navigations never ask the owner to adopt anything.
    EXPECT_TRUE(owner.Of("adopt").empty());
  }
}

TEST_F(ViewTest, StatusTextReachesTheOwner) {
  struct Case {
    std::u16string given, kept;
  };
  // An empty status is replaced by "完成", while any other text is kept and passed on as given.
  for (const Case& c : {Case{u"http://a.example/", u"http://a.example/"}, Case{u"", u"完成"},
                        Case{u"正在打开网页", u"正在打开网页"}}) {
    owner.calls.clear();
    view->OnStatusTextChange(c.given.c_str());
    EXPECT_EQ(view->GetStatusText().str(), c.kept);
    EXPECT_EQ(owner.calls, (std::vector<OwnerCall>{{"status", view, c.kept}}));
  }
  // Before a navigation and at a page's completion.
  owner.calls.clear();
  // A top-level start shows "打开 " with the address, and its completion shows "完成".
  BeforeNavigate(view, Top(view), kShop);
  DocumentComplete(view, Top(view), kShop);
  EXPECT_EQ(owner.Of("status"), (std::vector<std::u16string>{u"打开 " + kShop, u"完成"}));
  // A frame's completion leaves it.
  DocumentComplete(view, Frame(), kAd);
  // Still only the two statuses from the page.
  EXPECT_EQ(owner.Of("status").size(), 2u);
}

// Empty status text, as sent on leaving a link, brings back the page's own status: its opening
// text while it loads, "完成" once it is complete.
TEST_F(ViewTest, LeavingALinkWhileThePageComesIsNotDone) {
  struct Step {
    enum Kind { kBefore, kFrameBefore, kLeaveLink, kComplete } kind;
    std::u16string status;  // afterwards
  };
  const std::vector<Step> steps = {
      {Step::kBefore, u"打开 " + kShop},
      {Step::kLeaveLink, u"打开 " + kShop},
      // A frame's start is told, but the page is what is still coming.
      {Step::kFrameBefore, u"打开 " + kAd},
      {Step::kLeaveLink, u"打开 " + kShop},
      {Step::kComplete, u"完成"},
      {Step::kLeaveLink, u"完成"},
      // A late frame of a complete page: leaving a link is done again.
      {Step::kFrameBefore, u"打开 " + kAd},
      {Step::kLeaveLink, u"完成"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    switch (steps[i].kind) {
      case Step::kBefore:
        BeforeNavigate(view, Top(view), kShop);
        break;
      case Step::kFrameBefore:
        BeforeNavigate(view, Frame(), kAd);
        break;
      case Step::kLeaveLink:
        view->OnStatusTextChange(u"");
        break;
      case Step::kComplete:
        DocumentComplete(view, Top(view), kShop);
        break;
    }
    // The step index in the message points at the step whose status went wrong.
    EXPECT_EQ(view->GetStatusText().str(), steps[i].status) << "step " << i;
  }
}

TEST_F(ViewTest, TitleAndCommandStatesReachTheOwnerAndStay) {
  view->OnTitleChange(u"商品 - 标题");
  EXPECT_FALSE(view->GetCommandState(CSC_NAVIGATEBACK));
  view->OnCommandStateChange(CSC_NAVIGATEBACK, TRUE);
  view->OnCommandStateChange(CSC_NAVIGATEFORWARD, FALSE);
  view->OnCommandStateChange(CSC_NAVIGATEFORWARD, TRUE);
  view->OnCommandStateChange(CSC_NAVIGATEBACK, FALSE);
  // Each change reaches the owner as "command id state", with CSC_NAVIGATEFORWARD as 1 and
  // CSC_NAVIGATEBACK as 2, repeats included.
  EXPECT_EQ(owner.calls, (std::vector<OwnerCall>{{"title", view, u"商品 - 标题"},
                                                 {"command", view, u"2 1"},
                                                 {"command", view, u"1 0"},
                                                 {"command", view, u"1 1"},
                                                 {"command", view, u"2 0"}}));
  // Each command keeps the last state given to it, and a command never given stays false.
  EXPECT_FALSE(view->GetCommandState(CSC_NAVIGATEBACK));
  EXPECT_TRUE(view->GetCommandState(CSC_NAVIGATEFORWARD));
  EXPECT_FALSE(view->GetCommandState(CSC_UPDATECOMMANDS));
}

TEST_F(ViewTest, NewWindowIsAHiddenViewAdoptedAtItsFirstNavigation) {
  FilterFile filter("/ads/\n");
  const std::u16string item = Wide(server.Url("/shop/item.html"));
  // Starts true, so the expectation below shows that OpenPopup cleared it.
  bool discardQueued = true;
  CKQIEView* popup = OpenPopup(item, &discardQueued);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(discardQueued);
  EXPECT_NE(popup, view);
  EXPECT_TRUE(popup->IsAdopted());
  // Shown only by the owner, which the stand-in does not do.
  EXPECT_FALSE(popup->IsWindowVisible());
  EXPECT_EQ(::GetParent(popup->GetSafeHwnd()), parent.GetSafeHwnd());
  ASSERT_GE(owner.calls.size(), 3u);
  // Adoption comes first, then the status and the navigation of the new view, in this order.
  EXPECT_EQ(std::vector<OwnerCall>(owner.calls.begin(), owner.calls.begin() + 3),
            (std::vector<OwnerCall>{{"adopt", popup, u""}, {"status", popup, u"打开 " + item}, {"navigate", popup, item}}));

  // One adoption only, and a stray discard leaves a view that a tab holds.
  EXPECT_FALSE(BeforeNavigate(popup, Top(popup), kShop));
  // Sent straight to the view to mimic a discard arriving after adoption.
  popup->SendMessage(WM_COMMAND, CKQIEView::kDiscardCommand);
  EXPECT_TRUE(Exists(popup->GetSafeHwnd()));
  size_t adoptions = 0;
  for (const auto& call : owner.calls) adoptions += call.what == "adopt";
  EXPECT_EQ(adoptions, 1u);
}

// A filtered new window is refused and its discard queued: it goes, unless
// whatever put it into a tab meanwhile holds it.
TEST_F(ViewTest, FilteredNewWindowIsCancelledAndDiscardedUnlessATabHoldsIt) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held by a tab" : "alone");
    // The blanks around the pattern do not stop it from matching.
    FilterFile filter("  /ads/  \n");
    bool discardQueued = false;
    CKQIEView* popup = OpenPopup(Wide(server.Url("/ads/pop.html?id=1")), &discardQueued);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(discardQueued);
    HWND popupWindow = popup->GetSafeHwnd();
    ForgottenViews().clear();
    if (held) {
      // Entering the view in the owner's tabs is what holds it, so the discard handled during
      // PumpFor must leave it.
      owner.tabs.insert(popup);
      PumpFor(300);
      EXPECT_TRUE(Exists(popupWindow)) << "a tab's view is not deleted under it";
      EXPECT_TRUE(ForgottenViews().empty());
      continue;
    }
    // The opener navigates it again before the discard arrives: it stays
    // refused and never becomes a tab.
    EXPECT_TRUE(BeforeNavigate(popup, Top(popup), Wide(server.Url("/shop/item.html"))));
    EXPECT_TRUE(owner.calls.empty());
    // The long limit covers a slow machine before the queued discard runs.
    EXPECT_TRUE(PumpUntil([&] { return !Exists(popupWindow); }, 60000));
    EXPECT_FALSE(::IsWindow(popupWindow));
    EXPECT_EQ(ForgottenViews(), std::vector<CKQIEView*>{popup});
    EXPECT_TRUE(owner.calls.empty());
    PumpFor(300);
    // No request for a filtered path ever reached the server.
    for (const auto& request : server.Requests()) EXPECT_EQ(request.path.find("/ads/"), std::string::npos);
  }
}

TEST_F(ViewTest, PagePopupsBecomeTabsUnlessFiltered) {
  struct Case {
    const char* name;
    std::string filter;
    bool adopted;
  };
  for (const Case& c : {Case{"no filter", "", true}, Case{"filtered", "/shop/\n", false},
                        Case{"filter of another address", "/ads/\n", true}}) {
    FilterFile filter(c.filter);
    CKQIEView* tab = MakeView(1);
    ASSERT_NE(tab, nullptr);
    owner.tabs.insert(tab);
    // Lets the opener page's script open a window.
    ASSERT_TRUE(afx_ole_test::LetScriptsOpenWindows());
    owner.calls.clear();
    ForgottenViews().clear();
    const size_t requestsBefore = server.Requests().size();
    tab->Navigate(Wide(server.Url("/opener")).c_str());

    const std::u16string item = Wide(server.Url("/shop/item.html"));
    CKQIEView* popup = nullptr;
    // Settles on whichever comes first: an adoption, which names the new view, or a forgotten
    // view, which means the window was discarded.
    const bool settled = PumpUntil([&] {
      for (const auto& call : owner.calls)
        if (call.what == "adopt") popup = call.view;
      return popup || !ForgottenViews().empty();
    });
    ASSERT_TRUE(settled) << c.name;
    // Time for late requests to reach the server before they are counted.
    PumpFor(500);
    size_t itemRequests = 0;
    const auto requests = server.Requests();
    // Only requests made since this case began are counted.
    for (size_t i = requestsBefore; i < requests.size(); ++i) itemRequests += requests[i].path == "/shop/item.html";
    if (c.adopted) {
      ASSERT_NE(popup, nullptr) << c.name;
      EXPECT_NE(popup, tab) << c.name;
      EXPECT_TRUE(popup->IsAdopted()) << c.name;
      // The opener's own navigation is reported before the new view's.
      EXPECT_EQ(owner.Of("navigate").front(), Wide(server.Url("/opener"))) << c.name;
      EXPECT_EQ(itemRequests, 1u) << c.name;
      EXPECT_TRUE(ForgottenViews().empty()) << c.name;
      delete popup;
    } else {
      EXPECT_EQ(popup, nullptr) << c.name;
      EXPECT_EQ(ForgottenViews().size(), 1u) << c.name;
      EXPECT_EQ(itemRequests, 0u) << c.name;
    }
    delete tab;
  }
}

TEST_F(ViewTest, FilterLeavesTabsAlone) {
  FilterFile filter("ads.example\n");
  // A tab navigates wherever it is sent; the filtered address is only not
  // announced before it loads.
  EXPECT_FALSE(BeforeNavigate(view, Top(view), u"http://ads.example/page"));
  EXPECT_FALSE(BeforeNavigate(view, Frame(), u"http://ads.example/frame"));
  EXPECT_TRUE(owner.calls.empty());
  DocumentComplete(view, Top(view), u"http://ads.example/page");
  EXPECT_EQ(owner.Of("navigate"), (std::vector<std::u16string>{u"http://ads.example/page"}));
  PumpFor(200);
  EXPECT_TRUE(Exists(view->GetSafeHwnd()));
}

// Each tick queues the tab until PriceCaptured is set, and never more than sixty times; in
// "captured", the flag is set before tick 10, so ticks 0 to 9 queue it ten times.
TEST_F(ViewTest, CaptureTicksQueueThePageSixtyTimesAtMost) {
  struct Case {
    const char* name;
    int ticks;
    int capturedAfter;  // ticks after which a price was read; -1 never
    size_t queued;
  };
  for (const Case& c : {Case{"a minute", 60, -1, 60}, Case{"longer", 75, -1, 60}, Case{"captured", 30, 10, 10},
                        Case{"captured at once", 5, 0, 0}}) {
    CKQIEView* tab = MakeView(1);
    ASSERT_NE(tab, nullptr);
    QueuedViews().clear();
    for (int tick = 0; tick < c.ticks; ++tick) {
      // Set before the tick is sent, so that tick is not queued; "captured at once" sets it before
      // the first tick and queues nothing.
      if (tick == c.capturedAfter) tab->PriceCaptured = 1;
      tab->SendMessage(WM_TIMER, CKQIEView::kCaptureTimer);
    }
    EXPECT_EQ(QueuedViews().size(), c.queued) << c.name;
    for (CKQIEView* queued : QueuedViews()) EXPECT_EQ(queued, tab) << c.name;
    delete tab;
  }
}

TEST_F(ViewTest, CaptureTimerRunsFromTheFirstCommitUntilACompletion) {
  NavigateComplete(view, Top(view), kShop);
  // A top-level commit starts the timer, seen here as at least two queued pages.
  EXPECT_TRUE(PumpUntil([&] { return QueuedViews().size() >= 2; }, 60000));

  // Any completion, even a frame's, stops it; a later commit does not start
  // it again.
  DocumentComplete(view, Frame(), kAd);
  QueuedViews().clear();
  NavigateComplete(view, Top(view), kShop + u"?next");
  // With the timer still running, its ticks would queue the view within this span.
  PumpFor(2500);
  EXPECT_TRUE(QueuedViews().empty());
}

TEST_F(ViewTest, SerialNumbersAreNeverReused) {
  std::set<uint64_t> seen{view->GetSerialNumber()};
  uint64_t last = view->GetSerialNumber();
  for (int i = 0; i < 3; ++i) {
    auto* made = new CKQIEView(owner, 1);
    EXPECT_GT(made->GetSerialNumber(), last);
    last = made->GetSerialNumber();
    EXPECT_TRUE(seen.insert(last).second);
    delete made;
  }
  // A new view starts with no price captured.
  EXPECT_EQ(view->PriceCaptured.load(), 0);
}

TEST_F(ViewTest, HostFlagsAddTheFlatBorder) {
  // Makes the protected OnGetHostInfo callable from the test.
  struct Exposed : CKQIEView {
    using CKQIEView::CKQIEView;
    using CKQIEView::OnGetHostInfo;
  } exposed(owner);
  for (DWORD given : {DWORD{0}, DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_SCROLL_NO, DOCHOSTUIFLAG_NO3DBORDER}) {
    DOCHOSTUIINFO info{sizeof(DOCHOSTUIINFO), given, 7, nullptr, nullptr};
    EXPECT_EQ(exposed.OnGetHostInfo(&info), S_OK);
    // The flat-border flag is added to whatever flags were given and the others are kept, while
    // the double-click setting passes through unchanged.
    EXPECT_EQ(info.dwFlags, given | DOCHOSTUIFLAG_NO3DBORDER);
    EXPECT_EQ(info.dwDoubleClick, 7u);
  }
}

}  // namespace
}  // namespace view_test
