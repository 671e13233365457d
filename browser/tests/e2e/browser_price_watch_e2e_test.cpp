// The browser's price watch: a copy of the program whose site table knows
// the local shop on 127.0.0.1 (registered domain "0.1") and beside which no
// tray program lies, so the browser runs its own checks. A hidden window of
// the tray program's class (without its mutex) writes down what the browser
// tells it. A product page shows the offer bar over the page, also in a tab
// that a link or a script opened; a wished price watches the product; a
// lowered price brings up the pop-up; "/price" opens the watch list; the
// settings dialog writes the settings and the autostart entry; the bar, the
// pop-up and the dialog are dragged by any free point; the page, the price
// check and the page icon are asked for in Simplified Chinese; a watch list
// handed over by a second browser and closed by Esc leaves the keys to the
// main window.
#include <set>

#include "browser_price_watch_e2e_support.h"

namespace browser_e2e {
namespace {

TEST_F(BrowserPriceWatch, AProductPageOffersTheBarWhoseWishedPriceWatchesTheItem) {
  WriteSettings("[Price]\nRunTray=2\nCheckTimeLong=30\nLastCheckTime=" + std::to_string(std::time(nullptr)) + "\n");
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  ASSERT_NO_FATAL_FAILURE(StartBrowser(ItemUrl(), program + "/VXBrowser"));
  int barTop = main.y + main.height - kBarFromBottom;
  const int barX = main.x + kBarLeft;
  const bool shown = WaitUntil([&] { return LogoAt(barX + 14, barTop + 10); }, 60s);
  Shot("price_watch_offer_bar.png");
  ASSERT_TRUE(shown) << "the bar over the loaded page " << browser->Errors();

  // Dragged up by any free point, it moves with the pointer, inside the
  // main window.
  Drag(barX + 700, barTop + 20, 0, -50);
  EXPECT_TRUE(WaitUntil([&] { return LogoAt(barX + 14, barTop - 50 + 10); }, 30s)) << "moved 50 up";
  if (LogoAt(barX + 14, barTop - 50 + 10)) barTop -= 50;

  // 88 typed into the box and confirmed: clicks over the page reach the bar.
  desktop.Click(barX + 108 + 40, barTop + 21);
  std::this_thread::sleep_for(500ms);
  desktop.Tool({"xdotool", "type", "--delay", "60", "88"});
  std::this_thread::sleep_for(500ms);
  desktop.Click(barX + 258 + 43, barTop + 20);
  ASSERT_TRUE(WaitUntil([&] { return !ReadWatchFile().empty(); }, 20s)) << "the item watched";
  Shot("price_watch_bar_success.png");
  const auto items = ReadWatchFile();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(std::u16string(items[0].Url), Utf16(ItemUrl()));
  EXPECT_EQ(std::u16string(items[0].Title), u"测试商品");
  EXPECT_EQ(std::u16string(items[0].SiteName), u"本地商城");
  EXPECT_EQ(items[0].CurrentPrice, 99.0);
  EXPECT_EQ(items[0].BasePrice, 88.0);
  SYSTEMTIME added{}, today{};
  FileTimeToSystemTime(&items[0].AddedTime, &added);
  GetLocalTime(&today);
  EXPECT_EQ(std::make_tuple(added.wYear, added.wMonth, added.wDay), std::make_tuple(today.wYear, today.wMonth, today.wDay));
  EXPECT_TRUE(WaitUntil([&] { return PeerHeard("2259") >= 1; }, 10s)) << peer->Output();
  // The success text goes after four seconds.
  EXPECT_TRUE(WaitUntil([&] { return !LogoAt(barX + 14, barTop + 10); }, 10s));
}

// Shops open products from their lists in new tabs: each such tab offers
// its product as soon as its page is there, as a typed address does.
TEST_F(BrowserPriceWatch, AProductOpenedInANewTabIsOffered) {
  WriteSettings("[Price]\nRunTray=2\nCheckTimeLong=30\nLastCheckTime=" + std::to_string(std::time(nullptr)) + "\n");
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/list"), program + "/VXBrowser"));
  ASSERT_NO_FATAL_FAILURE(Loaded("list"));
  const int barTop = main.y + main.height - kBarFromBottom;
  const int barX = main.x + kBarLeft;
  EXPECT_FALSE(LogoAt(barX + 14, barTop + 10)) << "the list offers nothing";
  struct Case {
    const char* name;
    int y;  // of the list's block that opens it
    const char* query;
  };
  const Case cases[] = {{"target=_blank", kPageTop + 50, "link"}, {"window.open", kPageTop + 150, "script"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.Click(300, c.y);
    ASSERT_TRUE(Requested(pages, "/item", 1, c.query)) << Seen(pages);
    ASSERT_TRUE(CaptionShows("测试商品")) << "the new tab is selected; " << Caption();
    EXPECT_TRUE(WaitUntil([&] { return LogoAt(barX + 14, barTop + 10); }, 5s)) << "the offer bar in the new tab";
    Shot(std::string("price_watch_new_tab_offer_") + c.query + ".png");
    // Back to the list, whose tab offers nothing.
    desktop.Click(TabX(0, 2 + (&c - cases)), kTabY);
    ASSERT_TRUE(CaptionShows("list")) << Caption();
    EXPECT_TRUE(WaitUntil([&] { return !LogoAt(barX + 14, barTop + 10); }, 5s));
  }
}

// The languages the requests of a path asked for, each once.
std::set<std::string> LanguagesOf(HttpTestServer& server, const std::string& path) {
  std::set<std::string> languages;
  for (const auto& request : server.Requests())
    if (request.path == path) languages.insert(request.Header("accept-language"));
  return languages;
}

TEST_F(BrowserPriceWatch, ThePageItsPriceCheckAndItsIconAreAskedForInSimplifiedChinese) {
  WriteSettings("[Price]\nRunTray=2\nCheckTimeLong=1\nLastCheckTime=0\n");
  WriteWatchFile({Watched(Utf16(ItemUrl()), u"测试商品", 99.0)});
  pages.ServeBody("/favicon.ico", "not an icon", 404);
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/plain"), program + "/VXBrowser"));
  // The page by the engine, the check by the URL download, the icon by the
  // internet session.
  ASSERT_TRUE(Requested(pages, "/plain")) << Seen(pages);
  ASSERT_TRUE(Requested(pages, "/item", 1, "", 60s)) << "the check " << Seen(pages);
  ASSERT_TRUE(Requested(pages, "/favicon.ico")) << "the page icon " << Seen(pages);
  const std::set<std::string> chinese{"zh-CN,zh;q=0.9"};
  EXPECT_EQ(LanguagesOf(pages, "/plain"), chinese);
  EXPECT_EQ(LanguagesOf(pages, "/item"), chinese);
  EXPECT_EQ(LanguagesOf(pages, "/favicon.ico"), chinese);
}

TEST_F(BrowserPriceWatch, ItsOwnCheckShowsThePopUpAndMovesTheThreshold) {
  WriteSettings("[Price]\nRunTray=2\nCheckTimeLong=1\nLastCheckTime=0\n");
  WriteWatchFile({Watched(Utf16(ItemUrl()), u"测试商品", 120.0)});
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/plain"), program + "/VXBrowser"));
  WindowId popupId{};
  std::optional<WindowGeometry> popup;
  ASSERT_TRUE(WaitUntil([&] { return (popup = WindowOfSize(397, 317, &popupId)).has_value(); }, 90s))
      << "the pop-up " << browser->Errors();
  std::this_thread::sleep_for(1s);
  Shot("price_watch_popup.png");
  EXPECT_EQ(popup->x, kScreenWidth - 399);
  EXPECT_EQ(popup->y + 317, kScreenHeight) << "on the bottom of the work area";
  ASSERT_TRUE(WaitUntil([&] {
    const auto items = ReadWatchFile();
    return items.size() == 1 && items[0].BasePrice == 99.0;
  }, 20s)) << "the threshold moved to the shown price";
  const auto items = ReadWatchFile();
  EXPECT_EQ(items[0].CurrentPrice, 99.0);
  EXPECT_EQ(items[0].PreviousPrice, 99.0);
  EXPECT_TRUE(WaitUntil([&] { return PeerHeard("2259") >= 1; }, 10s)) << peer->Output();

  std::string error;
  EXPECT_TRUE(quorla_desktop::DragWindow(desktop, {popup->x + 200, popup->y + 110}, {-50, -50}, PlaceOf(popupId),
                                         &error))
      << error;
}

TEST_F(BrowserPriceWatch, WhileTheTrayProgramsMutexIsHeldTheBrowserFetchesNothing) {
  WriteSettings("[Price]\nRunTray=2\nCheckTimeLong=1\nLastCheckTime=0\n");
  WriteWatchFile({Watched(Utf16(ItemUrl()), u"测试商品", 120.0)});
  auto holder = Launch({std::string(QUORLA_BROWSER_TEST_DIR) + "/tray_mutex_holder"});
  ASSERT_TRUE(holder);
  ASSERT_TRUE(WaitUntil([&] { return holder->Output().find("held") != std::string::npos; }, 20s));
  ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/plain"), program + "/VXBrowser"));
  std::this_thread::sleep_for(8s);
  EXPECT_EQ(Requests(pages, "/item"), 0) << "no check while the tray program runs";
  EXPECT_FALSE(WindowOfSize(397, 317));
  EXPECT_EQ(ReadWatchFile().at(0).BasePrice, 120.0);
}

TEST_F(BrowserPriceWatch, ThePriceStartListsNewestFirstRemovesAndTheSettingsAreSaved) {
  WriteSettings("[Price]\nRunTray=2\nCheckTimeLong=30\nLastCheckTime=" + std::to_string(std::time(nullptr)) + "\n");
  WriteWatchFile({Watched(u"http://127.0.0.1:1/first", u"第一件", 10.0), Watched(u"http://127.0.0.1:1/second", u"第二件", 20.0),
                  Watched(u"http://127.0.0.1:1/third", u"第三件", 30.0)});
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  ASSERT_NO_FATAL_FAILURE(StartBrowser("/price", program + "/VXBrowser"));
  WindowId dialogId{};
  std::optional<WindowGeometry> dialog;
  ASSERT_TRUE(WaitUntil([&] { return (dialog = WindowOfSize(719, 436, &dialogId)).has_value(); }, 60s))
      << "the watch list " << browser->Errors();
  std::this_thread::sleep_for(1s);
  Shot("price_watch_list.png");

  // The first row is the newest: its 移除 (4 to 28 into the actions cell at
  // 600 of the list, which starts at (2, 52) under a 23-high header).
  desktop.Click(dialog->x + 2 + 600 + 16, dialog->y + 52 + 23 + 15);
  ASSERT_TRUE(WaitUntil([&] { return ReadWatchFile().size() == 2; }, 10s)) << "removed and saved at once";
  EXPECT_EQ(fs::file_size(WatchFile()), 8u + 2u * sizeof(ReducePriceItem));
  for (const ReducePriceItem& item : ReadWatchFile()) EXPECT_NE(std::u16string(item.Url), u"http://127.0.0.1:1/third");
  EXPECT_TRUE(WaitUntil([&] { return PeerHeard("2259") >= 1; }, 10s)) << peer->Output();

  std::string error;
  const auto movedTo =
      quorla_desktop::DragWindow(desktop, {dialog->x + 400, dialog->y + 20}, {50, 50}, PlaceOf(dialogId), &error);
  ASSERT_TRUE(movedTo) << error;
  auto moved = desktop.Geometry(dialogId);
  ASSERT_TRUE(moved);
  // Enter leaves it open; its close button ends it.
  desktop.Key("Return");
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(WindowOfSize(719, 436));
  desktop.Click(moved->x + 719 - 30 + 7, moved->y + 17);
  ASSERT_TRUE(WaitUntil([&] { return !WindowOfSize(719, 436); }, 10s));

  // The caption's 设置 link opens the settings dialog (228 x 143 units).
  desktop.Click(main.x + main.width - 130 + 10, main.y + 16);
  WindowId settingsId{};
  std::optional<WindowGeometry> settings;
  ASSERT_TRUE(WaitUntil([&] { return (settings = WindowOfSize(342, 232, &settingsId)).has_value(); }, 20s))
      << "the settings dialog";
  std::this_thread::sleep_for(1s);
  Shot("price_watch_settings.png");
  // 设置开机自动启动 (radio 1003 at 9, 45 units), then 确定 (56, 125).
  desktop.Click(settings->x + 20, settings->y + 81);
  std::this_thread::sleep_for(500ms);
  desktop.Click(settings->x + 120, settings->y + 214);
  ASSERT_TRUE(WaitUntil([&] { return !WindowOfSize(342, 232); }, 10s));
  std::ifstream ini(Settings() + "/config.ini");
  std::stringstream text;
  text << ini.rdbuf();
  EXPECT_NE(text.str().find("RunTray=1"), std::string::npos) << text.str();
  std::ifstream entry(desktop.configHome() + "/autostart/Quorla.desktop");
  std::stringstream entryText;
  entryText << entry.rdbuf();
  EXPECT_NE(entryText.str().find(program + "/VXBrowser"), std::string::npos) << entryText.str();
  EXPECT_TRUE(WaitUntil([&] { return PeerHeard("2258") >= 1; }, 10s)) << peer->Output();
}

// A second browser hands "/price" to the running one, whose watch list
// opens over the main window; Esc closes it and the keyboard is back in
// the main window at once: Alt+F4 closes it, with code 1.
TEST_F(BrowserPriceWatch, AfterTheHandedOverWatchListClosesWithEscAltF4ClosesTheMainWindow) {
  WriteSettings("[Price]\nRunTray=2\nCheckTimeLong=30\nLastCheckTime=" + std::to_string(std::time(nullptr)) + "\n");
  WriteWatchFile({Watched(u"http://127.0.0.1:1/first", u"第一件", 10.0)});
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/plain"), program + "/VXBrowser"));
  ASSERT_NO_FATAL_FAILURE(Loaded("plain"));
  auto second = Launch({program + "/VXBrowser", "/price"});
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->Wait(30s).has_value()) << "the second browser handed over and ended";
  ASSERT_TRUE(WaitUntil([&] { return WindowOfSize(719, 436).has_value(); }, 30s))
      << "the watch list " << browser->Errors();
  std::this_thread::sleep_for(1s);
  Shot("price_watch_list_handed_over.png");
  desktop.Key("Escape");
  ASSERT_TRUE(WaitUntil([&] { return !WindowOfSize(719, 436); }, 10s)) << "Esc closed the watch list";
  std::this_thread::sleep_for(500ms);
  Shot("price_watch_list_closed_by_esc.png");
  desktop.Key("alt+F4");
  EXPECT_EQ(browser->Wait(20s), std::optional<int>(1)) << "Alt+F4 closed the main window";
}

}  // namespace
}  // namespace browser_e2e
