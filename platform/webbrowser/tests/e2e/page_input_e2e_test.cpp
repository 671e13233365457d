// Input messages over a shown page, replayed by the layer to the engine: the
// messages a program's loop hands to the control's window (as the layer
// queues them for the pointer and the keys) reach the page as clicks, keys
// and wheel turns, each once, and what the engine leaves unused never comes
// back as a message. The control's own keys work when the loop hands them
// to it first (IOleInPlaceActiveObject), once the page has left them.
#include <QApplication>
#include <QWebEngineView>

#include "hosted_widgets_qt.h"
#include "web_browser_fixture.h"
#include "win/input.h"
#include "win/messages.h"
#include "win/window_state.h"

namespace quorla_test {
namespace {

LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

std::string Page(const std::string& title, const std::string& body, const std::string& bodyStyle = "") {
  return "<html><head><title>" + title + "</title></head><body style='margin:0;" + bodyStyle + "'>" + body +
         "</body></html>";
}

class PageInputTest : public WebBrowserTest {
 protected:
  void SetUp() override {
    WebBrowserTest::SetUp();
    if (HasFatalFailure()) return;
    ShowWindow(host, SW_SHOW);
    server.ServeBody("/form", Page("form", "<form action='/sent'><input name='q' style='display:block;width:400px;"
                                           "height:60px'></form>"));
    server.ServeBody("/sent", Page("sent", ""));
    server.ServeBody("/short", Page("short", ""));
    server.ServeBody("/keys", Page("keys 0", "<script>var n = 0; document.onkeydown = function () {"
                                             " document.title = 'keys ' + (++n); };</script>"));
    server.ServeBody("/presses", Page("presses 0", "<script>var n = 0; document.onmousedown = function () {"
                                                   " document.title = 'presses ' + (++n); };</script>",
                                      "height:400px"));
    server.ServeStalled("/stalled");
    server.ServeBody("/kept", Page("kept", "<script>document.onkeydown = function (e) { e.preventDefault(); };"
                                           "</script>"));
    server.ServeBody("/long", Page("top", "<script>window.onscroll = function () {"
                                          " document.title = window.scrollY > 0 ? 'scrolled' : 'top'; };</script>",
                                   "height:6000px"));
    ASSERT_TRUE(server.Start());
  }

  // Loads the page and waits until the engine shows it through its input
  // widget, hosted behind the window.
  void Load(const std::string& path) {
    const size_t done = Count("DocumentComplete");
    ASSERT_EQ(Navigate(Wide(server.Url(path))), S_OK);
    ASSERT_TRUE(WaitForEvent("DocumentComplete", done + 1));
    ASSERT_TRUE(PumpUntil([&] {
      QWidget* input = quorla::HostedInputWidgetOf(window);
      return input && input != quorla::HostedWidgetOf(window) && input->isVisible();
    })) << "no input widget of the engine's hosted";
    PumpFor(800);  // the first frame drawn
  }

  // Messages as the loop hands them to the window: posted, then taken,
  // key messages offered to the control first when the host does so, and
  // dispatched; counts the wheel and key-down messages the loop takes
  // meanwhile.
  int wheelsTaken = 0;
  int keyDownsTaken = 0;
  bool handKeysToControl = false;
  bool Pump(const std::function<bool()>& done, int timeoutMs = 15000) {
    return PumpUntil([&] {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_MOUSEWHEEL) ++wheelsTaken;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) ++keyDownsTaken;
        if (handKeysToControl && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && OfferedToControl(&msg))
          continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      return done();
    }, timeoutMs);
  }
  bool OfferedToControl(MSG* msg) {
    IOleInPlaceActiveObject* active = nullptr;
    if (FAILED(browser->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active)))) return false;
    const HRESULT hr = active->TranslateAccelerator(msg);
    active->Release();
    return hr == S_OK;
  }
  // A key pressed and released as a program posts it (Alt's keys with
  // their context bit).
  void Key(WPARAM key, bool alt = false) {
    const LPARAM context = alt ? LPARAM{1} << 29 : 0;
    PostMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | context);
    PostMessageW(window, alt ? WM_SYSKEYUP : WM_KEYUP, key, 1 | context | (3u << 30));
  }
  int RequestsOf(const std::string& path) {
    int n = 0;
    for (const auto& p : RequestedPaths()) n += p == path;
    return n;
  }
  void Click(int x, int y) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, PointParam(x, y));
    Pump([] { return false; }, 300);
  }
  void Wheel(int x, int y, int delta) {
    POINT screen{x, y};
    ClientToScreen(window, &screen);
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(delta))),
                 PointParam(screen.x, screen.y));
  }
  bool Requested(const std::string& pathAndQuery) {
    return Pump([&] {
      for (const auto& p : RequestedPaths())
        if (p == pathAndQuery) return true;
      return false;
    });
  }
};

TEST_F(PageInputTest, TheEnginesInputWidgetIsHostedBehindTheWindow) {
  ASSERT_NO_FATAL_FAILURE(Load("/short"));
  auto* view = qobject_cast<QWebEngineView*>(quorla::HostedWidgetOf(window));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(quorla::HostedInputWidgetOf(window), view->focusProxy());
  // The view only says where the page asked for a menu: the control shows
  // its own, in the layer's loop.
  EXPECT_EQ(view->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_EQ(view->size(), QSize(600, 400));
  EXPECT_FALSE(view->testAttribute(Qt::WA_NativeWindow)) << "the page stays a child the layer can cover";
}

TEST_F(PageInputTest, AClickFocusesThePageAndItsFieldTakesCharactersAndEnter) {
  ASSERT_NO_FATAL_FAILURE(Load("/form"));
  SetFocus(host);
  Click(100, 30);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(GetCapture(), nullptr) << "the capture ends with the buttons up";
  for (char16_t c : std::u16string(u"abc")) PostMessageW(window, WM_CHAR, c, 1);
  PostMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(window, WM_CHAR, u'\r', 1);
  PostMessageW(window, WM_KEYUP, VK_RETURN, 1 | (3u << 30));
  EXPECT_TRUE(Requested("/sent?q=abc")) << ::testing::PrintToString(RequestedPaths());
}

TEST_F(PageInputTest, TheWheelScrollsALongPageAndEndsOverAShortOne) {
  ASSERT_NO_FATAL_FAILURE(Load("/short"));
  wheelsTaken = 0;
  for (int i = 0; i < 3; ++i) Wheel(200, 200, -120);
  Pump([] { return false; }, 1500);
  EXPECT_EQ(wheelsTaken, 0) << "an unused turn came back as a message";

  ASSERT_NO_FATAL_FAILURE(Load("/long"));
  for (int i = 0; i < 3; ++i) Wheel(200, 200, -120);
  EXPECT_TRUE(Pump([&] { return Narrow(LocationName()) == "scrolled"; })) << Narrow(LocationName());
  EXPECT_EQ(wheelsTaken, 0);
}

// Keys the page leaves unused come back from the engine: they are not
// pressed again, and the programs go quiet after each.
TEST_F(PageInputTest, APageSeesEachKeyDownOnce) {
  ASSERT_NO_FATAL_FAILURE(Load("/keys"));
  SetFocus(host);
  Click(100, 30);
  for (bool handed : {false, true}) {
    SCOPED_TRACE(handed ? "handed to the control first" : "dispatched only");
    handKeysToControl = handed;
    const int before = std::stoi(Narrow(LocationName()).substr(5));
    keyDownsTaken = 0;
    for (int i = 0; i < 3; ++i) Key('A');
    EXPECT_TRUE(Pump([&] { return Narrow(LocationName()) == "keys " + std::to_string(before + 3); }))
        << Narrow(LocationName());
    Pump([] { return false; }, 1500);
    EXPECT_EQ(Narrow(LocationName()), "keys " + std::to_string(before + 3));
    EXPECT_EQ(keyDownsTaken, 3) << "a key came round again as a message";
  }
}

TEST_F(PageInputTest, APageSeesEachPressOnce) {
  ASSERT_NO_FATAL_FAILURE(Load("/presses"));
  SetFocus(host);
  for (int i = 0; i < 3; ++i) Click(100 + 20 * i, 100);
  EXPECT_TRUE(Pump([&] { return Narrow(LocationName()) == "presses 3"; })) << Narrow(LocationName());
  Pump([] { return false; }, 1000);
  EXPECT_EQ(Narrow(LocationName()), "presses 3");
}

TEST_F(PageInputTest, TheControlsOwnKeysWorkWhenTheHostHandsThemOverAndThePageLeavesThem) {
  ASSERT_NO_FATAL_FAILURE(Load("/short"));
  ASSERT_NO_FATAL_FAILURE(Load("/keys"));
  SetFocus(host);
  Click(100, 30);
  // Not handed over, F5 reaches the page and nothing else, as on the
  // platform when a host forwards no keys.
  handKeysToControl = false;
  Key(VK_F5);
  Pump([] { return false; }, 1500);
  EXPECT_EQ(RequestsOf("/keys"), 1);
  EXPECT_EQ(Narrow(LocationName()), "keys 1");

  handKeysToControl = true;
  const size_t done = Count("DocumentComplete");
  Key(VK_F5);
  ASSERT_TRUE(Pump([&] { return Count("DocumentComplete") > done; })) << "F5 reloads";
  Pump([] { return false; }, 1000);
  EXPECT_EQ(RequestsOf("/keys"), 2) << "once";

  Key(VK_LEFT, true);
  EXPECT_TRUE(Pump([&] { return Narrow(LocationUrl()) == server.Url("/short"); })) << "Alt+Left goes back";
  ASSERT_TRUE(Pump([&] { return Narrow(LocationName()) == "short"; }));
  Pump([] { return false; }, 500);
  Key(VK_RIGHT, true);
  EXPECT_TRUE(Pump([&] { return Narrow(LocationUrl()) == server.Url("/keys"); })) << "Alt+Right goes forward";
  ASSERT_TRUE(Pump([&] { return Narrow(LocationName()).rfind("keys", 0) == 0; }));
  Pump([] { return false; }, 500);
  Click(100, 30);
  Key(VK_BACK);
  EXPECT_TRUE(Pump([&] { return Narrow(LocationUrl()) == server.Url("/short"); })) << "Backspace goes back";

  // Esc stops a page that does not come: its load ends.
  ASSERT_TRUE(Pump([&] { return ReadyState() == READYSTATE_COMPLETE; }));
  const size_t before = Count("DocumentComplete");
  ASSERT_EQ(Navigate(Wide(server.Url("/stalled"))), S_OK);
  ASSERT_TRUE(Pump([&] { return RequestsOf("/stalled") == 1; }));
  EXPECT_EQ(ReadyState(), READYSTATE_LOADING);
  Key(VK_ESCAPE);
  EXPECT_TRUE(Pump([&] { return Count("DocumentComplete") > before && ReadyState() == READYSTATE_COMPLETE; }, 5000))
      << "Esc stops";
}

TEST_F(PageInputTest, APageThatKeepsAKeyKeepsItFromTheControl) {
  ASSERT_NO_FATAL_FAILURE(Load("/kept"));
  SetFocus(host);
  Click(100, 30);
  handKeysToControl = true;
  Key(VK_F5);
  Pump([] { return false; }, 2000);
  EXPECT_EQ(RequestsOf("/kept"), 1) << "no reload";
}

}  // namespace
}  // namespace quorla_test
