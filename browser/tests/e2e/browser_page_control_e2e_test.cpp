// The page's own control, as a person meets it: each key reaches the page
// once and the programs go quiet after it; F5 reloads once and Alt+Left
// goes back; a right click on a link shows the control's menu, whose
// 在新窗口中打开 opens the link in a new tab (unless the URL filter lists it,
// as for any new window) and whose 复制快捷方式 copies it;
// the engine's page for a host that cannot be found is written in Chinese,
// whatever the desktop's locale, and Ctrl+A, Ctrl+C copy it.
#include <dirent.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "browser_e2e_support.h"
#include "clipboard.h"

namespace browser_e2e {
namespace {

// Blocks of the page, one above the other from its top, 100 pixels high.
std::string Block(const std::string& element, const std::string& attributes, const std::string& text) {
  return "<" + element + " " + attributes +
         " style='display:block;width:100%;height:100px;margin:0;border:0;background:#cde;font-size:30px'>" + text +
         "</" + element + ">";
}
int BlockY(int index) { return kPageTop + index * 100 + 50; }

// The CPU ticks (user and system) of a process and all its descendants: the
// browser, its engine's helpers and the tray program it started.
long long TicksOfTree(pid_t root) {
  std::map<pid_t, std::pair<pid_t, long long>> processes;  // pid -> (parent, ticks)
  if (DIR* proc = opendir("/proc")) {
    while (dirent* entry = readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (pid <= 0) continue;
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream fields(line.substr(close + 2));
      std::string state;
      long long parent = 0, skip = 0, user = 0, system = 0;
      fields >> state >> parent;
      for (int i = 0; i < 9; ++i) fields >> skip;
      fields >> user >> system;
      processes[pid] = {static_cast<pid_t>(parent), user + system};
    }
    closedir(proc);
  }
  long long total = 0;
  for (const auto& [pid, info] : processes) {
    for (pid_t up = pid; up > 1;) {
      if (up == root) {
        total += info.second;
        break;
      }
      auto it = processes.find(up);
      if (it == processes.end()) break;
      up = it->second.first;
    }
  }
  return total;
}

class BrowserPageControl : public BrowserTest {
 protected:
  void SetUp() override {
    pages.ServeBody("/keys", Page("keys 0", "<script>var n = 0; document.onkeydown = function () {"
                                            " document.title = 'keys ' + (++n); };</script>" +
                                                Block("p", "", "keys")));
    pages.ServeBody("/first", Page("first", Block("a", "href='/second'", "to the second page")));
    pages.ServeBody("/second", Page("second", Block("p", "", "the second page")));
    pages.ServeBody("/links", Page("links", Block("a", "href='/linked'", "a link to open elsewhere") +
                                                Block("a", "href='/refused-link'", "a link the filter lists")));
    pages.ServeBody("/refused-link", Page("refused"));
    pages.ServeBody("/linked", Page("linked", Block("p", "", "opened from the menu")));
    ASSERT_NO_FATAL_FAILURE(StartDesktop());
  }

  void Open(const std::string& path, const std::string& title, std::vector<std::string> environment = {}) {
    std::vector<std::string> argv{BrowserPath(), path.rfind("http", 0) == 0 ? path : pages.Url(path)};
    // The URL filter from the program's current folder.
    const std::string work = desktop.folder() + "/work";
    std::filesystem::create_directories(work);
    std::ofstream(work + "/iefilter.txt") << "refused-link\n";
    browser = Launch(argv, std::move(environment), work);
    ASSERT_TRUE(browser);
    ASSERT_TRUE(WaitUntil([&] {
      for (WindowId each : desktop.WindowsOfProcess(browser->pid())) {
        auto g = desktop.Geometry(each);
        if (g && g->width == kScreenWidth) return true;
      }
      return false;
    }, 60s)) << browser->Errors();
    ASSERT_NO_FATAL_FAILURE(Loaded(title));
  }

  // The programs have gone quiet: their ticks grew by at most a few within
  // a second (a loop over one key took more than a whole core).
  bool Quiet() {
    return WaitUntil([&] {
      const long long before = TicksOfTree(browser->pid());
      std::this_thread::sleep_for(1s);
      return TicksOfTree(browser->pid()) - before <= 20;
    }, 60s, 10ms);
  }

  // The browser's windows other than the main one: a menu when one is open.
  std::vector<WindowGeometry> OtherWindows() {
    std::vector<WindowGeometry> others;
    for (WindowId each : desktop.WindowsOfProcess(browser->pid())) {
      auto g = desktop.Geometry(each);
      if (g && g->width != kScreenWidth && g->width > 40 && g->height > 40) others.push_back(*g);
    }
    return others;
  }

  // A right click at (x, y); the control's menu once it shows.
  std::optional<WindowGeometry> MenuAt(int x, int y) {
    desktop.Click(x, y, 3);
    std::optional<WindowGeometry> menu;
    WaitUntil([&] {
      auto others = OtherWindows();
      if (others.empty()) return false;
      menu = others.front();
      return true;
    }, 10s);
    return menu;
  }
};

TEST_F(BrowserPageControl, EachKeyReachesThePageOnceAndTheProgramsGoQuiet) {
  ASSERT_NO_FATAL_FAILURE(Open("/keys", "keys 0"));
  desktop.Click(300, BlockY(0));
  std::this_thread::sleep_for(500ms);
  for (const char* key : {"a", "x", "Down"}) {
    desktop.Key(key);
    std::this_thread::sleep_for(300ms);
  }
  ASSERT_TRUE(CaptionShows("keys 3")) << Caption();
  ASSERT_TRUE(Quiet()) << "the programs keep busy after three keys";
  EXPECT_TRUE(CaptionShows("keys 3", 1s)) << "no key came round again; " << Caption();
  // The way in still works.
  desktop.Key("b");
  EXPECT_TRUE(CaptionShows("keys 4")) << Caption();
}

TEST_F(BrowserPageControl, F5ReloadsOnceAndAltLeftGoesBack) {
  ASSERT_NO_FATAL_FAILURE(Open("/first", "first"));
  desktop.Click(300, BlockY(0));
  ASSERT_NO_FATAL_FAILURE(Loaded("second"));
  desktop.Click(300, BlockY(2));  // the page has the keys
  std::this_thread::sleep_for(300ms);
  desktop.Key("F5");
  EXPECT_TRUE(Requested(pages, "/second", 2)) << Seen(pages);
  ASSERT_TRUE(Quiet());
  EXPECT_EQ(Requests(pages, "/second"), 2) << "once; " << Seen(pages);
  desktop.Key("ctrl+r");
  EXPECT_TRUE(Requested(pages, "/second", 3)) << Seen(pages);
  ASSERT_NO_FATAL_FAILURE(Loaded("second"));
  desktop.Key("alt+Left");
  EXPECT_TRUE(CaptionShows("first")) << Caption();
  desktop.Key("alt+Right");
  EXPECT_TRUE(CaptionShows("second")) << Caption();
}

TEST_F(BrowserPageControl, ARightClickOnALinkShowsTheMenuWhoseItemsOpenAndCopyIt) {
  ASSERT_NO_FATAL_FAILURE(Open("/links", "links"));
  auto menu = MenuAt(200, BlockY(0));
  ASSERT_TRUE(menu) << "no menu";
  std::this_thread::sleep_for(500ms);
  Shot("page_context_menu_on_link.png");
  // Nine rows (two separators): at least seven items' height, under the
  // pointer's corner.
  EXPECT_GE(menu->height, 7 * 18);
  EXPECT_LE(std::abs(menu->x - 200), 10);
  EXPECT_LE(std::abs(menu->y - BlockY(0)), 10);

  // 复制快捷方式, the second item.
  const int itemHeight = (menu->height - 8) / 9 + 1;
  desktop.Key("Down");
  desktop.Key("Down");
  desktop.Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return OtherWindows().empty(); }, 10s)) << "the menu closed";
  std::optional<std::string> copied;
  EXPECT_TRUE(WaitUntil([&] { return (copied = quorla_desktop::ClipboardText(desktop.display())) &&
                                     *copied == pages.Url("/linked"); }, 10s))
      << (copied ? *copied : "(nothing)");

  // 在新窗口中打开 on a link the URL filter lists: nothing opens.
  menu = MenuAt(200, BlockY(1));
  ASSERT_TRUE(menu);
  std::this_thread::sleep_for(300ms);
  desktop.Click(menu->x + 30, menu->y + itemHeight / 2 + 3);
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(Requests(pages, "/refused-link"), 0) << Seen(pages);
  EXPECT_TRUE(CaptionShows("links", 1s)) << Caption();

  // 在新窗口中打开, the first: the link's page in a new, selected tab.
  menu = MenuAt(200, BlockY(0));
  ASSERT_TRUE(menu);
  std::this_thread::sleep_for(300ms);
  desktop.Click(menu->x + 30, menu->y + itemHeight / 2 + 3);
  EXPECT_TRUE(Requested(pages, "/linked")) << Seen(pages);
  EXPECT_TRUE(CaptionShows("linked")) << "the new tab is selected; " << Caption();
  std::this_thread::sleep_for(1s);
  Shot("page_context_menu_new_tab.png");
  // The first tab still shows the page with the link.
  desktop.Click(TabX(0, 2), kTabY);
  EXPECT_TRUE(CaptionShows("links")) << Caption();

  // A right click outside a link: the page's menu, without the link's items.
  menu = MenuAt(200, BlockY(4));
  ASSERT_TRUE(menu);
  std::this_thread::sleep_for(300ms);
  Shot("page_context_menu.png");
  EXPECT_LT(menu->height, 7 * itemHeight);
  desktop.Key("Escape");
  EXPECT_TRUE(WaitUntil([&] { return OtherWindows().empty(); }, 10s));
}

TEST_F(BrowserPageControl, TheEnginesPageForAnUnknownHostIsInChineseWhateverTheDesktopsLocale) {
  // An English desktop that asks the engine for English; the reserved
  // .invalid name never resolves, and goes to no proxy.
  ASSERT_NO_FATAL_FAILURE(Open("http://quorla-no-such-host.invalid/", "quorla-no-such-host.invalid",
                               {"LANG=en_US.UTF-8", "LANGUAGE=en_US", "QTWEBENGINE_CHROMIUM_FLAGS=--lang=en-US",
                                "no_proxy=127.0.0.1,localhost,.invalid", "NO_PROXY=127.0.0.1,localhost,.invalid"}));
  Shot("page_unknown_host_error.png");
  desktop.Click(300, kPageTop + 300);
  std::this_thread::sleep_for(300ms);
  desktop.Key("ctrl+a");
  std::this_thread::sleep_for(300ms);
  desktop.Key("ctrl+c");
  std::optional<std::string> copied;
  EXPECT_TRUE(WaitUntil([&] {
    copied = quorla_desktop::ClipboardText(desktop.display());
    return copied && copied->find("quorla-no-such-host.invalid") != std::string::npos;
  }, 10s)) << "Ctrl+A, Ctrl+C copy the page";
  ASSERT_TRUE(copied);
  EXPECT_NE(copied->find("无法访问"), std::string::npos) << *copied;
  EXPECT_EQ(copied->find("can't be reached"), std::string::npos) << *copied;
}

}  // namespace
}  // namespace browser_e2e
