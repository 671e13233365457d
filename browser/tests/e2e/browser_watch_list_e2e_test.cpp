// The watch list across both programs, on the desktop fixture, at their
// real pace: the tray program shows a drop, the person closes it, the
// browser watches another product; the drop is never told again, not after
// the tray program reads the browser's list, nor after it is ended by
// SIGTERM and started again. And the browser told to end by signals: as
// closing its window, or at once when a second comes while it waits for a
// save.
#include <signal.h>

#include "../../../shopping/tests/test_support.h"
#include "browser_price_watch_e2e_support.h"

namespace browser_e2e {
namespace {

// A page title with "&" and "&&", which the tab, the caption, the watch
// list and the pop-ups show as they stand.
constexpr char kGiftTitle[] = "礼盒 Tom & Jerry && Co";

class WatchListPrograms : public BrowserPriceWatch {
 protected:
  void ServeMore() override {
    // A: the tray program's drop (watched at 100, now 80).
    pages.ServeBody("/a", BluePage("Tom & Jerry", "<span id='price'>80.00</span>"));
    // B: the product the browser watches afterwards, whose price stays.
    pages.ServeBody("/gift", BluePage(kGiftTitle, "<p>一件礼物</p><span id='price'>50.00</span>"));
  }
  // The tray program beside the browser.
  void AddTrayProgram() { fs::copy_file(std::string(QUORLA_BIN_DIR) + "/VXTray", program + "/VXTray"); }
  void StartTray() {
    tray = Launch({program + "/VXTray"});
    ASSERT_TRUE(tray);
  }
  // A window of a process of exactly this size.
  std::optional<WindowGeometry> WindowOf(ChildProcess& process, int width, int height) const {
    for (WindowId each : desktop.WindowsOfProcess(process.pid())) {
      auto g = desktop.Geometry(each);
      if (g && g->width == width && g->height == height) return g;
    }
    return std::nullopt;
  }
  std::optional<WindowGeometry> TrayNotice() const { return WindowOf(*tray, 397, 317); }
  std::vector<std::string> UrlsInWatchFile() const {
    std::vector<std::string> urls;
    for (const ReducePriceItem& item : ReadWatchFile()) urls.push_back(std::string(item.Url, item.Url + std::char_traits<char16_t>::length(item.Url)));
    return urls;
  }
  // Whether B's page is asked for again after `seen` requests: a check of
  // the running tray program's (the browser does not check while it runs).
  bool CheckedAgain(int seen, std::chrono::milliseconds timeout) {
    return WaitUntil([&] { return Requests(pages, "/gift") > seen; }, timeout);
  }
  bool TrayIcon() const {
    for (WindowId each : desktop.WindowsOfProcess(tray->pid())) {
      auto g = desktop.Geometry(each);
      if (g && g->y + g->height <= 24 && g->width <= 32) return true;
    }
    return false;
  }

  std::unique_ptr<ChildProcess> tray;
};

TEST_F(WatchListPrograms, ADropTheTrayProgramShowedIsNeverToldAgain) {
  AddTrayProgram();
  // Checks at every wake of the tray program, a minute apart.
  WriteSettings("[Price]\nRunTray=2\nCheckTimeLong=0\nLastCheckTime=0\n");
  const std::string a = pages.Url("/a"), gift = pages.Url("/gift");
  WriteWatchFile({Watched(Utf16(a), u"Tom & Jerry", 100.0)});

  // The tray program's first check finds A; its notice, closed by its button.
  ASSERT_NO_FATAL_FAILURE(StartTray());
  ASSERT_TRUE(WaitUntil([&] { return TrayIcon(); }, 40s)) << "no icon " << tray->Errors();
  std::optional<WindowGeometry> notice;
  ASSERT_TRUE(WaitUntil([&] { return (notice = TrayNotice()).has_value(); }, 120s)) << "no notice " << tray->Errors();
  std::this_thread::sleep_for(1s);
  Shot("watch_list_e2e_tray_notice.png");
  ASSERT_EQ(ReadWatchFile().size(), 1u);
  EXPECT_EQ(ReadWatchFile()[0].BasePrice, 80.0) << "the threshold moved as the drop was found";
  desktop.Click(notice->x + 371 + 10, notice->y + 1 + 10);
  ASSERT_TRUE(WaitUntil([&] { return !TrayNotice(); }, 10s)) << "the notice stayed";
  EXPECT_TRUE(WaitUntil([&] { return UrlsInWatchFile().empty(); }, 10s)) << "A left the file as its notice closed";

  // The browser on B's page watches it with 有降价就通知我 (512, 7 in the
  // bar, 142 x 26), saves and tells the tray program.
  ASSERT_NO_FATAL_FAILURE(StartBrowser(gift, program + "/VXBrowser"));
  const int barTop = main.y + main.height - kBarFromBottom, barX = main.x + kBarLeft;
  ASSERT_TRUE(WaitUntil([&] { return LogoAt(barX + 14, barTop + 10); }, 60s)) << "the bar " << browser->Errors();
  Shot("watch_list_e2e_offer_bar.png");
  desktop.Click(barX + 512 + 71, barTop + 20);
  ASSERT_TRUE(WaitUntil([&] { return UrlsInWatchFile() == std::vector<std::string>{gift}; }, 20s))
      << "B watched: " << UrlsInWatchFile().size();
  Shot("watch_list_e2e_watched.png");

  // A minute later (the tray program read the browser's list and checked
  // it, and its notice timer came round): A has not come back.
  ASSERT_TRUE(CheckedAgain(Requests(pages, "/gift"), 150s)) << "the tray program never checked the browser's list";
  EXPECT_FALSE(WaitUntil([&] { return TrayNotice().has_value(); }, 25s)) << "a notice came back";
  EXPECT_EQ(UrlsInWatchFile(), std::vector<std::string>{gift}) << "the file holds B, not A";

  // SIGTERM ends the tray program as 退出 does; a fresh start shows nothing.
  kill(tray->pid(), SIGTERM);
  const std::optional<int> trayStatus = tray->Wait(30s);
  ASSERT_TRUE(trayStatus);
  EXPECT_EQ(*trayStatus, 0);
  EXPECT_EQ(UrlsInWatchFile(), std::vector<std::string>{gift});
  ASSERT_NO_FATAL_FAILURE(StartTray());
  ASSERT_TRUE(WaitUntil([&] { return TrayIcon(); }, 40s)) << "no icon " << tray->Errors();
  ASSERT_TRUE(CheckedAgain(Requests(pages, "/gift"), 150s)) << "the new tray program never checked";
  EXPECT_FALSE(WaitUntil([&] { return TrayNotice().has_value(); }, 25s)) << "A was shown again";
  Shot("watch_list_e2e_after_restart.png");
  EXPECT_EQ(UrlsInWatchFile(), std::vector<std::string>{gift});

  // The browser's end by a signal is its window's close: status 1.
  kill(browser->pid(), SIGTERM);
  const std::optional<int> browserStatus = browser->Wait(30s);
  ASSERT_TRUE(browserStatus);
  EXPECT_EQ(*browserStatus, 1);
  EXPECT_EQ(UrlsInWatchFile(), std::vector<std::string>{gift});
}

// The browser's own check shows a drop; its pop-up moves the threshold and
// saves. With checks once a minute since long ago and the page cheaper than
// the item's threshold.
class BrowserSignals : public BrowserPriceWatch {
 protected:
  void StartWithADrop() {
    WriteSettings("[Price]\nRunTray=2\nCheckTimeLong=1\nLastCheckTime=0\n");
    WriteWatchFile({Watched(Utf16(ItemUrl()), u"测试商品", 120.0)});
    written = ReadBytesOf(WatchFile());
    ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/plain"), program + "/VXBrowser"));
  }
  bool PopUp() {
    return WaitUntil([&] {
      for (WindowId each : desktop.WindowsOfProcess(browser->pid())) {
        auto g = desktop.Geometry(each);
        if (g && g->width == 397 && g->height == 317) return true;
      }
      return false;
    }, 90s);
  }
  static std::string ReadBytesOf(const std::string& path) { return shopping_test::ReadBytes(path); }

  std::string written;
};

TEST_F(BrowserSignals, SIGTERMEndsItAsClosingItsWindowDoes) {
  ASSERT_NO_FATAL_FAILURE(StartWithADrop());
  ASSERT_TRUE(PopUp()) << browser->Errors();
  ASSERT_TRUE(WaitUntil([&] { return !ReadWatchFile().empty() && ReadWatchFile()[0].BasePrice == 99.0; }, 20s));
  const std::string moved = ReadBytesOf(WatchFile());
  kill(browser->pid(), SIGTERM);
  const std::optional<int> status = browser->Wait(30s);
  ASSERT_TRUE(status) << "still running";
  EXPECT_EQ(*status, 1) << browser->Errors();
  EXPECT_EQ(ReadBytesOf(WatchFile()), moved) << "the close writes nothing more";
}

TEST_F(BrowserSignals, ASecondSIGTERMDuringASlowSaveEndsItAtOnceAndLeavesTheFileWhole) {
  // Another program is in the middle of its save from the start: the
  // pop-up's threshold move waits for it, and the window with it.
  shopping_test::WatchListWritersHeld otherSave(WatchFile());
  ASSERT_TRUE(otherSave.held());
  ASSERT_NO_FATAL_FAILURE(StartWithADrop());
  ASSERT_TRUE(PopUp()) << browser->Errors();
  ASSERT_TRUE(WaitUntil([&] { return otherSave.AWriterWaits(); }, 30s)) << "the threshold's save never began";
  kill(browser->pid(), SIGTERM);
  std::this_thread::sleep_for(500ms);  // nothing to wait for: the first signal cannot be taken now
  EXPECT_TRUE(browser->Running()) << "the first signal waits for the window's thread";
  kill(browser->pid(), SIGTERM);
  const std::optional<int> status = browser->Wait(30s);
  ASSERT_TRUE(status) << "the second signal did not end it";
  EXPECT_EQ(*status, 128 + SIGTERM);
  EXPECT_EQ(ReadBytesOf(WatchFile()), written) << "the file as it was, whole";
  EXPECT_FALSE(fs::exists(WatchFile() + ".tmp")) << "no half-written list";
}

}  // namespace
}  // namespace browser_e2e
