// The browser's side played by another process: a helper program linked to
// the layer finds the hidden "VXTrayClassName" window of this (test) tray
// program and posts to it. The browser's messages take effect at the
// worker's next wake; at the end, a file that another program saved since
// the list was read is left as it is.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "child_process.h"
#include "http_test_server.h"
#include "main_window_test_support.h"
#include "win/interlocked.h"

extern char** environ;

namespace {

using namespace tray_test;

class TwoProcessTest : public MainWindowTest {
 protected:
  // Runs the helper, which posts message to the tray window; this thread
  // keeps taking its messages meanwhile, as a running program does, until
  // the helper has ended and done holds (at most ten seconds). Returns the
  // helper's exit status (0: posted).
  template <class Done>
  int PostFromAnotherProcess(UINT message, WPARAM wParam, Done done) {
    quorla_desktop::LaunchOptions options;
    options.argv = {std::string(QUORLA_TRAY_TEST_DIR) + "/tray_window_poster", std::to_string(message),
                    std::to_string(wParam)};
    for (char** entry = environ; *entry; ++entry) options.environment.push_back(*entry);
    std::string error;
    auto helper = quorla_desktop::ChildProcess::Launch(options, &error);
    EXPECT_TRUE(helper) << error;
    if (!helper) return -1;
    std::optional<int> status;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      DrainMessages();
      if (!status) status = helper->Wait(std::chrono::milliseconds(5));
      if (status && done()) break;
    }
    return status.value_or(-1);
  }
};

TEST_F(TwoProcessTest, TheBrowsersMessagesTakeEffectAtTheWorkersNextWake) {
  SaveListAsAnotherProgram(home.watchList(), RulesItems({"a", "b"}));
  manager->Load();
  HWND hwnd = Open();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(clock.AwaitWaitsAfter(0));

  // The browser adds a watch, saves, and tells the tray program.
  SaveListAsAnotherProgram(home.watchList(), RulesItems({"a", "b", "new"}));
  EXPECT_EQ(PostFromAnotherProcess(WM_WATCHLIST_CHANGED, 0, [&] { return context.reloadList != 0; }), 0);
  EXPECT_EQ(context.reloadList, 1);
  EXPECT_EQ(manager->GetCount(), 2u) << "nothing is read before the wake";
  ASSERT_TRUE(clock.Wake());
  EXPECT_EQ(context.reloadList, 0);
  EXPECT_EQ(manager->GetCount(), 3u);

  // The interval, likewise: read again at the wake, which then checks.
  home.SetSetting(u"CheckTimeLong", u"0");
  home.SetSetting(u"LastCheckTime", Decimal(kMainWindowStart));
  EXPECT_EQ(PostFromAnotherProcess(WM_PRICE_SETTINGS_CHANGED, 0, [&] { return context.reloadInterval != 0; }), 0);
  EXPECT_EQ(context.reloadInterval, 1);
  clock.Set(kMainWindowStart + 1);
  ASSERT_TRUE(clock.Wake());
  EXPECT_EQ(context.reloadInterval, 0);
  EXPECT_EQ(home.Setting(u"LastCheckTime"), Decimal(kMainWindowStart + 1)) << "a check ran";
}

TEST_F(TwoProcessTest, TheExitLeavesAFileAnotherProgramSavedMeanwhile) {
  SaveListAsAnotherProgram(home.watchList(), RulesItems({"a", "b"}));
  manager->Load();
  HWND hwnd = Open();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(clock.AwaitWaitsAfter(0));
  // A shown item's removal whose save fails (a full disk) waits for the end.
  {
    shopping_test::FileSizeLimit full(100);
    RemoveWatchedUrl(context, manager, RulesUrl("a").c_str());
  }
  EXPECT_TRUE(context.unsaved);
  // The browser saves a new watch; its message has not come yet.
  SaveListAsAnotherProgram(home.watchList(), RulesItems({"a", "b", "new"}));

  EXPECT_EQ(PostFromAnotherProcess(WM_COMMAND, ID_TRAY_EXIT, [&] { return !IsWindow(hwnd); }), 0);
  WTL::CMessageLoop loop;
  EXPECT_EQ(loop.Run(), 0);
  Close();
  EXPECT_EQ(UrlsInFile(home.watchList()), RulesUrls({"a", "b", "new"})) << "the newer file wins";
}

// A browser's price engine in a process of its own (the browser's test
// peer), told what to do line by line; what it answers goes to a log.
class BrowserEngine {
 public:
  explicit BrowserEngine(const std::string& logPrefix) {
    int commands[2];
    EXPECT_EQ(pipe2(commands, O_CLOEXEC), 0);
    quorla_desktop::LaunchOptions options;
    options.argv = {QUORLA_ENGINE_PEER};
    for (char** entry = environ; *entry; ++entry) options.environment.push_back(*entry);
    options.logPrefix = logPrefix;
    options.descriptors = {{commands[0], 0}};
    std::string error;
    m_process = quorla_desktop::ChildProcess::Launch(options, &error);
    EXPECT_TRUE(m_process) << error;
    close(commands[0]);
    m_commands = commands[1];
    EXPECT_TRUE(Await("ready"));
  }
  ~BrowserEngine() { close(m_commands); }  // the peer ends at the end of its input

  void Tell(const std::string& command) {
    const std::string line = command + "\n";
    EXPECT_EQ(write(m_commands, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  // Whether a line of its output came to read this, within ten seconds.
  bool Await(const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (m_process && ("\n" + m_process->Output()).find("\n" + line + "\n") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::unique_ptr<quorla_desktop::ChildProcess> m_process;
  int m_commands = -1;
};

// The tray program reports A and its notice is closed; a browser watches B,
// saves and says so; the tray program reads the list again at its next
// wake: A is never queued again, however many checks follow, and the file
// holds B and not A. With endedAndStarted, the tray program ends by the
// session's end (as SIGTERM brings it) right after A's notice and starts
// again before the browser's watch.
class ShownDropTest : public TwoProcessTest {
 protected:
  void Run(bool endedAndStarted) {
    server.ServeBody("/a", ShopPage("80.00"));
    server.ServeBody("/b", ShopPage("50.00"));
    ASSERT_TRUE(server.Start());
    const std::u16string a = Shop("/a"), b = Shop("/b");
    SaveListAsAnotherProgram(home.watchList(), {MakeItem(a, 100.0, 100.0, 100.0, u"Tom & Jerry")});
    home.SetSetting(u"CheckTimeLong", u"1");
    manager->Load();
    // Its process's end is written down instead of done.
    static UINT exitCode = 99;
    struct Ends {
      static void Record(UINT code) { exitCode = code; }
    };
    HWND hwnd = Open(popup, &Ends::Record);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(clock.AwaitWaitsAfter(0));
    ASSERT_TRUE(clock.Wake()) << "the first check: A fell";
    SendMessageW(hwnd, WM_TIMER, NOTICE_TIMER_ID, 0);
    ASSERT_EQ(popup.shown.size(), 1u);
    EXPECT_EQ(std::u16string(popup.shown[0].Url), a);
    EXPECT_TRUE(UrlsInFile(home.watchList()).empty()) << "A left the file as its notice closed";

    // The program that runs from here on: this one, or a new one.
    PriceWatchContext* tray = &context;
    ScriptedClock* trayClock = &clock;
    HWND trayWindow = hwnd;
    RecordingPopup* trayPopup = &popup;
    ScriptedClock nextClock{kMainWindowStart + 100};
    std::unique_ptr<PriceWatchContext> nextContext;
    std::unique_ptr<CMainWnd> nextWindow;
    RecordingPopup nextPopup;
    if (endedAndStarted) {
      // The end as the session's end brings it; then the worker goes with
      // the process.
      SendMessageW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
      EXPECT_EQ(exitCode, 0u);
      EXPECT_FALSE(IsWindow(hwnd));
      Close();
      StopWorker(clock, context);
      // A new start on the same folder reads the file.
      nextContext = std::make_unique<PriceWatchContext>(nextClock);
      manager->Load();
      nextWindow = std::make_unique<CMainWnd>(*nextContext, nextPopup);
      ASSERT_TRUE(nextWindow->CreateHidden());
      MSG msg;
      PeekMessageW(&msg, nextWindow->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE);
      ASSERT_TRUE(nextClock.AwaitWaitsAfter(0));
      tray = nextContext.get();
      trayClock = &nextClock;
      trayWindow = nextWindow->m_hWnd;
      trayPopup = &nextPopup;
      EXPECT_TRUE(UrlsListed(manager).empty());
    }

    BrowserEngine browser(home.watchList().parent_path().string() + "/engine");
    browser.Tell("add " + Narrow(b) + " 50 50");
    ASSERT_TRUE(browser.Await("added 1"));
    EXPECT_EQ(UrlsInFile(home.watchList()), std::vector<std::u16string>{b});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (InterlockedCompareExchange(&tray->reloadList, 0, 0) == 0 && std::chrono::steady_clock::now() < deadline)
      DrainMessages();
    ASSERT_EQ(tray->reloadList, 1) << "the browser told the tray program";

    // Wakes a minute apart, each a check, each followed by the notice
    // timer's ticks.
    for (int wake = 1; wake <= 3; ++wake) {
      trayClock->Set(trayClock->Now() + 61);
      ASSERT_TRUE(trayClock->Wake());
      EXPECT_EQ(UrlsListed(manager), std::vector<std::u16string>{b}) << "wake " << wake;
      EXPECT_EQ(tray->notices.Size(), 0u) << "A is never queued again";
      for (int tick = 0; tick < 2; ++tick) SendMessageW(trayWindow, WM_TIMER, NOTICE_TIMER_ID, 0);
    }
    EXPECT_EQ(trayPopup->shown.size(), endedAndStarted ? 0u : 1u) << "only A's one notice";
    EXPECT_EQ(UrlsInFile(home.watchList()), std::vector<std::u16string>{b});
    EXPECT_GE(server.Requests().size(), 4u) << "the checks ran";

    if (endedAndStarted) {
      nextWindow->DestroyWindow();
      nextWindow.reset();
      StopWorker(nextClock, *nextContext);
    }
  }
  std::u16string Shop(const std::string& path) const {
    return Wide("http://rules.localhost:" + std::to_string(server.Port()) + path);
  }
  static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

  quorla::testing::HttpTestServer server;
};

TEST_F(ShownDropTest, AShownDropNeverComesBackWhenABrowserWatchesAnother) { Run(false); }

TEST_F(ShownDropTest, NorAfterTheTrayProgramEndedWithTheSessionAndStartedAgain) { Run(true); }

TEST_F(TwoProcessTest, WithoutATrayWindowTheHelperFindsNothing) {
  EXPECT_EQ(PostFromAnotherProcess(WM_WATCHLIST_CHANGED, 0, [] { return true; }), 1);
}

}  // namespace
