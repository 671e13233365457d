// The browser's boxes as a person uses them: the address box completes an
// address visited before from its first digits or its scheme, and its first
// click after a navigation takes the whole address, so a new one typed
// replaces it; the search box's hint follows the chosen site, also when the
// site is chosen while the box holds words and the box is emptied later;
// the price box refuses a "." with the platform's balloon below or above
// the caret until the next digit or its time.
#include <filesystem>
#include <fstream>

#include "browser_e2e_support.h"

namespace browser_e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kShopRules[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<DomainList>
  <Domain name="本地商城" url="0.1" type="0">
    <PricePathList>
      <Path>$$tag=span,id=price$$</Path>
    </PricePathList>
  </Domain>
</DomainList>
)";

// The offer bar lies at (2, H - 67) of the main window, 40 high; its price
// box at (108, 15) of it, 141 x 12; 确定 at (258, 7), 86 x 26.
constexpr int kBarLeft = 2, kBarFromBottom = 67;
// The search box's text, between the site icon and the search button.
constexpr int kSearchLeft = 726, kSearchRight = 984;

std::string BluePage(const std::string& title, const std::string& body) {
  return Page(title, body, "background:#2040c0;height:2000px");
}

bool Orange(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r > 220 && g > 70 && g < 170 && b < 90;
}

class BrowserEdits : public BrowserTest {
 protected:
  void SetUp() override {
    for (const char* name : {"x", "a", "b"}) pages.ServeBody(std::string("/") + name, Page(std::string("page ") + name));
    pages.ServeBody("/item", BluePage("测试商品", "<p>一件商品</p><span id='price'>120.00</span>"));
    ASSERT_NO_FATAL_FAILURE(StartDesktop());
  }

  // The search box's pixels, to tell its texts apart.
  std::vector<std::uint32_t> SearchBoxPixels() {
    std::vector<std::uint32_t> pixels;
    auto screen = Capture();
    if (!screen) return pixels;
    for (int y = kRowY - 8; y <= kRowY + 8; ++y)
      for (int x = kSearchLeft; x < kSearchRight; ++x) pixels.push_back(screen->Pixel(x, y));
    return pixels;
  }
  // Picks a search site from the chooser (0 Taobao, 1 JD, 2 Dangdang).
  void ChooseSite(int entry) {
    desktop.Click(kSiteIconX, kRowY);
    std::this_thread::sleep_for(700ms);
    desktop.Click(kChooserX + 40, ChooserEntryY(entry));
    std::this_thread::sleep_for(700ms);
  }
  // The focus out of the boxes: a click into the page.
  void ClickPage() {
    desktop.Click(500, kPageY + 200);
    std::this_thread::sleep_for(700ms);
  }
};

TEST_F(BrowserEdits, AVisitedAddressCompletesFromItsDigitsOrItsScheme) {
  ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/x")));
  ASSERT_NO_FATAL_FAILURE(Loaded("page x"));
  ASSERT_EQ(Requests(pages, "/x"), 1);
  struct Case {
    const char* typed;
    const char* shot;
  } cases[] = {{"127.0", "browser_address_completed_digits.png"},
               {"http://127", "browser_address_completed_scheme.png"}};
  int requests = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Away from the box, then its first click takes the whole address.
    ClickPage();
    desktop.Click(kAddressBoxX, kRowY);
    Type(c.typed);
    std::this_thread::sleep_for(700ms);
    Shot(c.shot);
    // Enter goes to the completed address, not to what was typed.
    desktop.Key("Return");
    EXPECT_TRUE(Requested(pages, "/x", ++requests)) << Seen(pages) << Seen(proxy);
    ASSERT_NO_FATAL_FAILURE(Loaded("page x"));
  }
}

TEST_F(BrowserEdits, TheFirstClickAfterANavigationTakesTheWholeAddress) {
  ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/x")));
  ASSERT_NO_FATAL_FAILURE(Loaded("page x"));
  // A typed address, Enter: the box keeps the focus while the page comes.
  TypeAddress(pages.Url("/a"));
  ASSERT_NO_FATAL_FAILURE(Loaded("page a"));
  // One click into the box that still has the focus, and a new address
  // typed: it replaces the old one rather than joining it.
  desktop.Click(kAddressBoxX + 100, kRowY);
  std::this_thread::sleep_for(700ms);
  Shot("browser_address_first_click_after_navigation.png");
  Type(pages.Url("/b"));
  desktop.Key("Return");
  EXPECT_TRUE(Requested(pages, "/b")) << Seen(pages) << Seen(proxy);
  ASSERT_NO_FATAL_FAILURE(Loaded("page b"));
  for (const auto& request : proxy.Requests())
    EXPECT_EQ(request.path.find("127.0.0.1"), std::string::npos) << "an address joined to another: " << request.path;
}

TEST_F(BrowserEdits, TheSearchHintNamesTheChosenSiteAlsoAfterTheBoxHeldWords) {
  ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/x")));
  ASSERT_NO_FATAL_FAILURE(Loaded("page x"));
  ClickPage();
  const auto taobaoHint = SearchBoxPixels();
  // On an untouched box the hint changes at once.
  ChooseSite(2);
  const auto dangdangHint = SearchBoxPixels();
  Shot("browser_search_hint_dangdang.png");
  ASSERT_NE(dangdangHint, taobaoHint);
  ChooseSite(0);
  ASSERT_EQ(SearchBoxPixels(), taobaoHint) << "Taobao's hint again";

  // Words in the box; Dangdang chosen: the words stay.
  desktop.Click(kSearchBoxX, kRowY);
  Type("ab");
  ChooseSite(2);
  Shot("browser_search_words_dangdang.png");
  const auto words = SearchBoxPixels();
  EXPECT_NE(words, dangdangHint);
  EXPECT_NE(words, taobaoHint);
  // Emptied and left: Dangdang's hint, beside Dangdang's icon.
  desktop.Click(kSearchBoxX, kRowY);
  desktop.Key("ctrl+a");
  desktop.Key("BackSpace");
  ClickPage();
  Shot("browser_search_emptied_dangdang.png");
  EXPECT_EQ(SearchBoxPixels(), dangdangHint) << "the emptied box names the chosen site";
}

TEST_F(BrowserEdits, ThePriceBoxRefusesAPointWithTheBalloon) {
  // The program beside its libraries and a site table that knows the local
  // shop; no tray program, no check due.
  const std::string program = desktop.folder() + "/program";
  fs::create_directories(program + "/config");
  for (const char* file : {"VXBrowser", "Gravik.dll", "Pelmor.dll", "Vendrix.dll", "dbghelp.dll"})
    fs::copy_file(std::string(QUORLA_BIN_DIR) + "/" + file, program + "/" + file);
  std::ofstream(program + "/config/domainList.xml", std::ios::binary) << kShopRules;
  fs::create_directories(desktop.configHome() + "/vxbrowser");
  std::ofstream(desktop.configHome() + "/vxbrowser/config.ini", std::ios::binary)
      << "[Price]\nRunTray=2\nCheckTimeLong=30\nLastCheckTime=" << std::time(nullptr) << "\n";
  ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/item"), program + "/VXBrowser"));
  const int barTop = main.y + main.height - kBarFromBottom, barX = main.x + kBarLeft;
  ASSERT_TRUE(WaitUntil([&] {
    auto screen = Capture();
    if (!screen) return false;
    int orange = 0;
    for (int x = barX + 14; x < barX + 86; ++x) orange += Orange(screen->Pixel(x, barTop + 12));
    return orange > 20;
  }, 60s)) << "the offer bar " << browser->Errors();

  // The balloon: a window of the browser's that shows by the price box.
  const int boxLeft = barX + 108, boxTop = barTop + 15, boxBottom = barTop + 27;
  auto balloon = [&]() -> std::optional<WindowGeometry> {
    for (WindowId each : desktop.WindowsOfProcess(browser->pid())) {
      auto g = desktop.Geometry(each);
      if (!g || g->width > 400 || g->height > 150 || g->height < 40) continue;
      const bool byTheBox = g->y + g->height <= boxBottom + 2 && g->y + g->height >= boxTop - 2;  // above it
      const bool underTheBox = g->y >= boxTop - 2 && g->y <= boxBottom + 2;                          // below it
      if ((byTheBox || underTheBox) && g->x < boxLeft + 141 && g->x + g->width > boxLeft) return g;
    }
    return std::nullopt;
  };
  desktop.Click(boxLeft + 40, barTop + 21);
  std::this_thread::sleep_for(700ms);
  Type("99.");
  ASSERT_TRUE(WaitUntil([&] { return balloon().has_value(); }, 10s)) << "no balloon";
  std::this_thread::sleep_for(500ms);
  Shot("browser_price_box_balloon.png");
  // It goes by itself.
  EXPECT_TRUE(WaitUntil([&] { return !balloon().has_value(); }, 30s)) << "the balloon stays";
  // Again, and a digit takes it away at once.
  Type(".");
  ASSERT_TRUE(WaitUntil([&] { return balloon().has_value(); }, 10s)) << "no balloon the second time";
  Type("5");
  EXPECT_TRUE(WaitUntil([&] { return !balloon().has_value(); }, 3s)) << "a digit leaves the balloon";
  Shot("browser_price_box_after_digit.png");
  EXPECT_TRUE(browser->Running()) << browser->Errors();
}

}  // namespace
}  // namespace browser_e2e
