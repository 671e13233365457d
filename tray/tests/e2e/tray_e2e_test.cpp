// The tray program on a desktop of its own, from its start to its exit, at
// its real pace: a copy of the built programs with a stand-in browser that
// writes down how it was started, a watch list of two products whose local
// shop pages are now cheaper, and a tray panel. The icon, the single
// instance, the icon's clicks and menu, the two notices a minute after the
// start (shape, place, share menu, drag, open, close), each shown item
// leaving the file as its notice closes, and the exit; and a notice shown
// under the pointer that closed the last one, closed by one click that comes
// without a move. Screenshots go to build/tests/.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hostile_xml.h"
#include "log_lines.h"
#include "share_address.h"
#include "tray_e2e_support.h"
#include "window_drag.h"
#include "win/geometry.h"
#include "win/time.h"

namespace {

using namespace tray_e2e;
using tray_test::LocalDate;

// Both titles hold "&" and "#" and run past the 20 units a share message
// takes: a price check reports its drops in the order their pages came in,
// so either product may be the first notice.
constexpr char16_t kFirstTitle[] = u"超值套装 Tom & Jerry #2 限量版纪念礼盒装";
constexpr char16_t kSecondTitle[] = u"无线降噪耳机 A&B #9 旗舰版 2024 新款礼盒";

class TrayOnADesktop : public TrayDesktopTest {
 protected:
  std::vector<std::string> Starts() const { return quorla_desktop::LogLines(startsLog); }
  std::string StartLine(const std::string& parameters) const {
    return "\"" + (programs / "VXBrowser").string() + "\" " + parameters;
  }
  // Waits for count starts in all, then, for a moment, for one too many.
  std::vector<std::string> AwaitStarts(std::size_t count) const {
    WaitUntil([&] { return Starts().size() >= count; }, 60s);
    WaitUntil([&] { return Starts().size() > count; }, 1500ms);
    return Starts();
  }
  // The share address (first menu item) of the product at path, its prices
  // as the check left them (the exact text is pinned by the share tests).
  std::string ShareAddress(const std::string& path) const {
    const bool first = path == "/p1";
    const ReducePriceItem item = tray_test::MakeItem(tray_test::Wide(Url(path)), first ? 80.5 : 150.0,
                                                     first ? 99.2 : 200.0, first ? 99.2 : 200.0,
                                                     first ? kFirstTitle : kSecondTitle);
    const std::u16string address = BuildShareAddress(ID_SHARE_SINA, item);
    return std::string(address.begin(), address.end());
  }

  // The desktop, the shop whose two products are now cheaper, a watch list
  // of both (written through the deployed shopping library into the
  // desktop's settings folder, without a last check time) and the tray
  // program started.
  void StartWithTwoCheaperProducts() {
    server.ServeBody("/p1", tray_test::ShopPage("80.50"));
    server.ServeBody("/p2", tray_test::ShopPage("150.00"));
    ASSERT_NO_FATAL_FAILURE(StartDesktop());
    startsLog = desktop.folder() + "/browser-starts.log";
    IReducePriceMgr* list = tray_test::SharedManager();
    ASSERT_NE(list, nullptr);
    list->Load();
    ReducePriceItem first = tray_test::MakeItem(tray_test::Wide(Url("/p1")), 99.2, 99.2, 99.2, kFirstTitle);
    first.AddedTime = LocalDate(2024, 3, 7);
    ReducePriceItem second = tray_test::MakeItem(tray_test::Wide(Url("/p2")), 200.0, 200.0, 200.0, kSecondTitle);
    second.AddedTime = LocalDate(2024, 5, 1);
    list->AddItem(&first);
    list->AddItem(&second);
    ASSERT_EQ(list->Save(), S_OK);
    ASSERT_EQ(tray_test::UrlsInFile(ListFile()), BothUrls());
    ASSERT_TRUE(StartTray(Environment()));
  }
  std::vector<std::string> Environment() const { return {"QUORLA_BROWSER_STANDIN_LOG=" + startsLog}; }
  std::vector<std::u16string> BothUrls() const {
    return {tray_test::Wide(Url("/p1")), tray_test::Wide(Url("/p2"))};
  }

  std::string startsLog;
};

TEST_F(TrayOnADesktop, FromItsStartToItsExit) {
  const auto testStart = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(StartWithTwoCheaperProducts());
  const auto trayStart = std::chrono::steady_clock::now();
  std::string error;
  const fs::path listFile = ListFile();
  const std::vector<std::u16string> bothUrls = BothUrls();
  const std::vector<std::string> environment = Environment();

  // The icon in the panel.
  std::optional<WindowGeometry> icon;
  ASSERT_TRUE(WaitUntil([&] { return (icon = Icon()).has_value(); }, 40s)) << tray->Errors();
  // The icon is added as the worker and the notice timer start: the
  // program's own start, whatever time its loading took.
  const auto iconShown = std::chrono::steady_clock::now();
  std::printf("icon shown %.1f s after the launch\n", std::chrono::duration<double>(iconShown - trayStart).count());
  const int iconX = icon->x + icon->width / 2, iconY = icon->y + icon->height / 2;
  EXPECT_GT(iconX, 1024 / 2);
  Screenshot("tray_e2e_icon.png");

  // A second instance ends at once; one icon stays.
  auto second_instance = desktop.Launch({(programs / "VXTray").string()}, environment, "", &error);
  ASSERT_TRUE(second_instance) << error;
  const std::optional<int> secondStatus = second_instance->Wait(15s);
  ASSERT_TRUE(secondStatus.has_value());
  EXPECT_EQ(*secondStatus, 0);
  EXPECT_TRUE(desktop.WindowsOfProcess(second_instance->pid()).empty());
  EXPECT_TRUE(Icon().has_value());
  EXPECT_TRUE(tray->Running());

  // Left click: the browser with "/tray"; a double click starts it once.
  ASSERT_TRUE(desktop.Click(iconX, iconY));
  EXPECT_EQ(AwaitStarts(1), std::vector<std::string>{StartLine("/tray")});
  ASSERT_TRUE(desktop.DoubleClick(iconX, iconY));
  EXPECT_EQ(AwaitStarts(2), (std::vector<std::string>{StartLine("/tray"), StartLine("/tray")}));

  // Right click: the menu, which Esc dismisses.
  ASSERT_TRUE(desktop.Click(iconX, iconY, 3));
  std::optional<WindowGeometry> menu;
  ASSERT_TRUE(WaitUntil([&] { return (menu = Menu()).has_value(); }, 10s)) << "no menu";
  EXPECT_TRUE(AwaitPainted(*menu, "tray_e2e_icon_menu.png")) << "the menu never painted";
  EXPECT_LE(menu->x + menu->width, 1024);
  ASSERT_TRUE(desktop.Key("Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !Menu().has_value(); }, 10s)) << "the menu stayed";
  EXPECT_EQ(Starts().size(), 2u);

  // The first check comes at the worker's first wake, a minute after the
  // start; its first notice at the notice timer's next tick (at most 20 s
  // later): not before a minute after the launch. How much later is up to
  // the machine: the periods themselves are the unit tests' to check.
  std::optional<WindowGeometry> notice;
  ASSERT_TRUE(WaitUntil([&] { return (notice = Notice()).has_value(); }, 240s)) << "no notice";
  const auto noticeShown = std::chrono::steady_clock::now();
  std::printf("first notice %.1f s after the launch, %.1f s after the icon\n",
              std::chrono::duration<double>(noticeShown - trayStart).count(),
              std::chrono::duration<double>(noticeShown - iconShown).count());
  EXPECT_GE(noticeShown - trayStart, 60s);
  EXPECT_EQ(notice->x, kNoticeLeft);
  EXPECT_EQ(notice->y, kNoticeTop);
  const int left = notice->x, top = notice->y, right = left + kNoticeWidth - 1, bottom = top + kNoticeHeight - 1;
  const std::optional<quorla_desktop::ScreenImage> screen = AwaitPainted(*notice, "tray_e2e_notice.png");
  ASSERT_TRUE(screen) << "the notice never painted";
  const POINT corners[] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  for (const POINT& corner : corners)
    EXPECT_EQ(screen->Pixel(corner.x, corner.y), 0x000000u) << "corner " << corner.x << ", " << corner.y;
  for (const POINT& inside : {POINT{left + 2, top}, POINT{right, bottom - 2}})
    EXPECT_NE(screen->Pixel(inside.x, inside.y), 0x000000u) << "just inside " << inside.x << ", " << inside.y;

  // The share link's menu; its first item shares on Sina Weibo.
  ASSERT_TRUE(desktop.Click(left + 13 + 40, top + 287 + 8));
  ASSERT_TRUE(WaitUntil([&] { return (menu = Menu()).has_value(); }, 10s)) << "no share menu";
  EXPECT_TRUE(AwaitPainted(*menu, "tray_e2e_share_menu.png")) << "the share menu never painted";
  ASSERT_TRUE(desktop.Click(menu->x + menu->width / 2, menu->y + menu->height / 4));
  std::vector<std::string> starts = AwaitStarts(3);
  ASSERT_EQ(starts.size(), 3u);
  // Which product this notice shows, as its share address names it.
  const std::string shown = starts[2].find("%3A" + std::to_string(server.Port()) + "%2Fp2&") != std::string::npos
                                ? "/p2"
                                : "/p1";
  const std::string other = shown == "/p1" ? "/p2" : "/p1";
  EXPECT_EQ(starts[2], StartLine(ShareAddress(shown)));
  EXPECT_TRUE(Notice().has_value()) << "the notice stays";

  // A press on the background drags it.
  const auto moved = quorla_desktop::DragWindow(desktop, {left + 200, top + 120}, {-100, -80}, [&] {
    const auto now = Notice();
    return now ? std::optional<quorla_desktop::ScreenPoint>({now->x, now->y}) : std::nullopt;
  }, &error);
  EXPECT_TRUE(moved) << error;
  const int movedLeft = moved ? moved->x : left, movedTop = moved ? moved->y : top;
  Screenshot("tray_e2e_notice_moved.png");

  // Pressed on the open button and released off it: nothing.
  const int openX = movedLeft + 246 + 63, openY = movedTop + 270 + 15;
  ASSERT_TRUE(desktop.MoveMouse(openX, openY));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(desktop.Press(1));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(desktop.MoveMouse(openX, openY - 60));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(desktop.Release(1));
  EXPECT_EQ(AwaitStarts(3).size(), 3u) << "no browser for a missed click";
  EXPECT_TRUE(Notice().has_value());

  // The open button: the browser on the product, and the notice ends.
  ASSERT_TRUE(desktop.Click(openX, openY));
  starts = AwaitStarts(4);
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[3], StartLine(Url(shown)));
  // (The next notice may open at once, at the usual place: the moved one is
  // the one that must go.)
  EXPECT_TRUE(WaitUntil([&] {
    return !Find([&](const WindowGeometry& g) {
      return g.width == kNoticeWidth && g.height == kNoticeHeight && g.x == movedLeft && g.y == movedTop;
    });
  }, 10s)) << "the notice stayed";
  EXPECT_TRUE(WaitUntil([&] {
    return tray_test::UrlsInFile(listFile) == std::vector<std::u16string>{tray_test::Wide(Url(other))};
  }, 10s)) << "the shown item leaves the file at once";
  const auto firstClosed = std::chrono::steady_clock::now();

  // The second notice at the timer's next tick (its period is 20 s); closed
  // by its button.
  ASSERT_TRUE(WaitUntil([&] { return (notice = Notice()).has_value(); }, 120s)) << "no second notice";
  const auto secondShown = std::chrono::steady_clock::now();
  std::printf("second notice %.1f s after the first closed\n",
              std::chrono::duration<double>(secondShown - firstClosed).count());
  EXPECT_EQ(notice->x, kNoticeLeft);
  EXPECT_EQ(notice->y, kNoticeTop);
  EXPECT_TRUE(AwaitPainted(*notice, "tray_e2e_second_notice.png")) << "the second notice never painted";
  // The other product's notice: its share item names it (and the notice stays).
  ASSERT_TRUE(desktop.Click(notice->x + 13 + 40, notice->y + 287 + 8));
  ASSERT_TRUE(WaitUntil([&] { return (menu = Menu()).has_value(); }, 10s)) << "no share menu";
  ASSERT_TRUE(AwaitPainted(*menu)) << "the share menu never painted";
  ASSERT_TRUE(desktop.Click(menu->x + menu->width / 2, menu->y + menu->height / 4));
  starts = AwaitStarts(5);
  ASSERT_EQ(starts.size(), 5u);
  EXPECT_EQ(starts[4], StartLine(ShareAddress(other)));
  ASSERT_TRUE(desktop.Click(notice->x + 371 + 10, notice->y + 1 + 10));
  EXPECT_TRUE(WaitUntil([&] { return !Notice().has_value(); }, 10s)) << "the close button did not close it";
  EXPECT_EQ(Starts().size(), 5u);

  // The menu's exit: status 0, the icon gone, the list without both.
  ASSERT_TRUE(desktop.Click(iconX, iconY, 3));
  ASSERT_TRUE(WaitUntil([&] { return (menu = Menu()).has_value(); }, 10s)) << "no menu";
  ASSERT_TRUE(AwaitPainted(*menu)) << "the menu never painted";
  ASSERT_TRUE(desktop.Click(menu->x + menu->width / 2, menu->y + menu->height - 12));
  const std::optional<int> status = tray->Wait(20s);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(*status, 0) << tray->Errors();
  EXPECT_TRUE(WaitUntil([&] {
    auto now = desktop.Capture();
    return now && now->Pixel(iconX, iconY) != screen->Pixel(iconX, iconY);
  }, 10s)) << "the icon stayed in the panel";
  Screenshot("tray_e2e_after_exit.png");
  EXPECT_TRUE(tray_test::UrlsInFile(listFile).empty());
  EXPECT_EQ(Starts().size(), 5u);

  const auto testTime = std::chrono::steady_clock::now() - testStart;
  std::printf("the whole run took %.1f s\n", std::chrono::duration<double>(testTime).count());
}

// A site table nested 200,000 levels deep behind a comment full of end
// tags: the tray program reads it at its first check (the page parser is
// made then) and goes on running, its check done without a drop.
TEST_F(TrayOnADesktop, ItsFirstCheckRunsWithAHostileSiteTable) {
  std::string error;
  ASSERT_TRUE(desktop.Start(&error)) << error;
  server.ServeBody("/p1", tray_test::ShopPage("80.50"));
  ASSERT_TRUE(server.Start());
  programs = fs::path(desktop.folder()) / "programs";
  MakeProgramFolder(programs);
  std::ofstream(programs / "config" / "domainList.xml", std::ios::binary | std::ios::trunc)
      << hostile_xml::HostileXmlFiles(200000).front().text;
  startsLog = desktop.folder() + "/browser-starts.log";

  setenv("XDG_CONFIG_HOME", desktop.configHome().c_str(), 1);
  fs::create_directories(desktop.configHome());
  IReducePriceMgr* list = tray_test::SharedManager();
  ASSERT_NE(list, nullptr);
  list->Load();
  ReducePriceItem item = tray_test::MakeItem(tray_test::Wide(Url("/p1")), 99.2, 99.2, 99.2, kFirstTitle);
  list->AddItem(&item);
  ASSERT_EQ(list->Save(), S_OK);
  const fs::path settings = fs::path(desktop.configHome()) / "vxbrowser" / "config.ini";

  tray = desktop.Launch({(programs / "VXTray").string()}, {"QUORLA_BROWSER_STANDIN_LOG=" + startsLog}, "", &error);
  ASSERT_TRUE(tray) << error;
  ASSERT_TRUE(WaitUntil([&] { return Icon().has_value(); }, 40s)) << tray->Errors();
  // The check downloads the page, reads the site table, and writes down
  // its time once it is done: a minute after the start.
  ASSERT_TRUE(WaitUntil([&] {
    std::ifstream in(settings);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("LastCheckTime") != std::string::npos || !tray->Running();
  }, 150s)) << "no check";
  EXPECT_TRUE(tray->Running()) << tray->Errors();
  const auto requests = server.Requests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/p1"; }));
  EXPECT_FALSE(Notice().has_value());
  EXPECT_TRUE(Icon().has_value());
  Screenshot("tray_e2e_hostile_site_table.png");
  EXPECT_TRUE(tray->Terminate().has_value());
}

// The second notice shows where the first was closed, under the pointer
// that closed it and has not moved since. Its close button counts a click
// only while hovered: it shows hovered at once, and one press and release
// without any move close the notice.
TEST_F(TrayOnADesktop, ANoticeShownUnderTheRestingPointerClosesWithOneClickOnItsCloseButton) {
  ASSERT_NO_FATAL_FAILURE(StartWithTwoCheaperProducts());
  std::optional<WindowGeometry> notice;
  ASSERT_TRUE(WaitUntil([&] { return (notice = Notice()).has_value(); }, 120s)) << "no notice " << tray->Errors();
  ASSERT_EQ(notice->x, kNoticeLeft);
  ASSERT_EQ(notice->y, kNoticeTop);
  // The close button, 21 x 20 at (371, 1), as it shows without the pointer.
  const int closeLeft = kNoticeLeft + 371, closeTop = kNoticeTop + 1;
  auto closeButton = [&](const quorla_desktop::ScreenImage& screen) {
    std::vector<std::uint32_t> pixels;
    for (int y = closeTop; y < closeTop + 20; ++y)
      for (int x = closeLeft; x < closeLeft + 21; ++x) pixels.push_back(screen.Pixel(x, y));
    return pixels;
  };
  const std::optional<quorla_desktop::ScreenImage> first = AwaitPainted(*notice);
  ASSERT_TRUE(first) << "the notice never painted";
  const std::vector<std::uint32_t> normal = closeButton(*first);
  ASSERT_TRUE(desktop.Click(closeLeft + 10, closeTop + 10));
  ASSERT_TRUE(WaitUntil([&] { return !Notice().has_value(); }, 10s)) << "the first notice stayed";

  ASSERT_TRUE(WaitUntil([&] { return (notice = Notice()).has_value(); }, 120s)) << "no second notice";
  ASSERT_EQ(notice->x, kNoticeLeft);
  ASSERT_EQ(notice->y, kNoticeTop);
  ASSERT_TRUE(AwaitPainted(*notice)) << "the second notice never painted";
  EXPECT_TRUE(WaitUntil([&] {
    const auto now = desktop.Capture();
    return now && closeButton(*now) != normal;
  }, 10s)) << "the close button under the pointer never showed it hovered";
  Screenshot("tray_e2e_notice_under_the_resting_pointer.png");
  ASSERT_TRUE(desktop.Press(1));
  std::this_thread::sleep_for(60ms);
  ASSERT_TRUE(desktop.Release(1));
  EXPECT_TRUE(WaitUntil([&] { return !Notice().has_value(); }, 10s)) << "one click on the close button did not close it";
  Screenshot("tray_e2e_notice_closed_by_one_click.png");
  tray->Terminate();
}

}  // namespace
