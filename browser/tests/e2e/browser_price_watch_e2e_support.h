#pragma once
// The browser's price watch on the desktop fixture: a copy of the program
// (and, for the tests that want it, the tray program) whose site table
// knows the local shop on 127.0.0.1 (registered domain "0.1"), its
// settings and watch-list files, a hidden window of the tray program's
// class that writes down what the browser tells it, and the offer bar's
// place on the main window.
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser_e2e_support.h"
#include "shopping/reduce_price_item.h"
#include "window_drag.h"
#include "win/time.h"

namespace browser_e2e {

namespace fs = std::filesystem;

// The offer bar lies at (2, H - 67) of the main window, 40 high; its logo at
// (14, 10) of it, 72 x 19; its price box at (108, 15), 141 x 12; 确定 at
// (258, 7), 86 x 26.
constexpr int kBarLeft = 2;
constexpr int kBarFromBottom = 67;

constexpr char kShopRules[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<DomainList>
  <Domain name="本地商城" url="0.1" type="0">
    <PricePathList>
      <Path>$$tag=span,id=price$$</Path>
    </PricePathList>
  </Domain>
</DomainList>
)";

// Blue pages, which never show the bar's orange.
inline std::string BluePage(const std::string& title, const std::string& body) {
  return Page(title, body, "background:#2040c0;height:2000px");
}

inline void CopyText(WCHAR* to, size_t size, const std::u16string& from) {
  size_t i = 0;
  for (; i < from.size() && i + 1 < size; ++i) to[i] = from[i];
  to[i] = 0;
}

inline bool Orange(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r > 220 && g > 70 && g < 170 && b < 90;
}
inline bool White(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) > 230 && ((pixel >> 8) & 0xFF) > 230 && (pixel & 0xFF) > 230;
}

class BrowserPriceWatch : public BrowserTest {
 protected:
  void SetUp() override {
    pages.Route("/item", [this](const HttpRequest&, HttpResponder& out) {
      out.Respond(200, BluePage("测试商品", "<p>一件商品</p><span id='price'>" + std::to_string(price.load()) + ".00</span>"));
    });
    pages.ServeBody("/plain", BluePage("plain", "<p>nothing to buy</p>"));
    // A shop's list that opens its products in new tabs, by a link and by
    // a script in a click handler (each a block 100 high from the top).
    pages.ServeBody("/list", BluePage("list", "<a href='/item?link' target='_blank' style='display:block;height:100px;"
                                              "color:white'>by a link</a><button onclick=\"window.open('/item?script')\""
                                              " style='display:block;width:100%;height:100px'>by a script</button>"));
    ServeMore();
    ASSERT_NO_FATAL_FAILURE(StartDesktop());
    // The program beside its libraries and its site table, no tray program.
    program = desktop.folder() + "/program";
    fs::create_directories(program + "/config");
    for (const char* file : {"VXBrowser", "Gravik.dll", "Pelmor.dll", "Vendrix.dll", "dbghelp.dll"})
      fs::copy_file(std::string(QUORLA_BIN_DIR) + "/" + file, program + "/" + file);
    std::ofstream(program + "/config/domainList.xml", std::ios::binary) << kShopRules;
    fs::create_directories(Settings());
  }

  // Routes of a test's own, before the servers start.
  virtual void ServeMore() {}

  std::string Settings() const { return desktop.configHome() + "/vxbrowser"; }
  std::string WatchFile() const { return Settings() + "/reduceprice.fg"; }
  std::string ItemUrl() { return pages.Url("/item"); }

  void WriteSettings(const std::string& text) { std::ofstream(Settings() + "/config.ini", std::ios::binary) << text; }

  // The watch-list file's records, in file order.
  std::vector<ReducePriceItem> ReadWatchFile() const {
    std::ifstream in(WatchFile(), std::ios::binary);
    std::vector<ReducePriceItem> items;
    int32_t header[2] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 1) return items;
    ReducePriceItem item;
    while (in.read(reinterpret_cast<char*>(&item), sizeof item)) items.push_back(item);
    return items;
  }
  void WriteWatchFile(const std::vector<ReducePriceItem>& items) {
    std::ofstream out(WatchFile(), std::ios::binary);
    const int32_t header[2] = {1, static_cast<int32_t>(items.size())};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (const ReducePriceItem& item : items) out.write(reinterpret_cast<const char*>(&item), sizeof item);
  }
  ReducePriceItem Watched(const std::u16string& url, const std::u16string& title, double price) {
    ReducePriceItem item;
    InitReducePriceItem(&item);
    CopyText(item.Url, std::size(item.Url), url);
    CopyText(item.Title, std::size(item.Title), title);
    CopyText(item.SiteName, std::size(item.SiteName), u"本地商城");
    item.CurrentPrice = item.PreviousPrice = item.BasePrice = price;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    SystemTimeToFileTime(&now, &item.AddedTime);
    return item;
  }

  void StartPeer() {
    peer = Launch({std::string(QUORLA_BROWSER_TEST_DIR) + "/tray_window_peer"});
    ASSERT_TRUE(peer);
    ASSERT_TRUE(WaitUntil([&] { return peer->Output().find("ready") != std::string::npos; }, 20s)) << peer->Errors();
  }
  int PeerHeard(const std::string& number) const {
    std::istringstream lines(peer->Output());
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line == number;
    return n;
  }
  // A window of the browser of exactly this size.
  std::optional<WindowGeometry> WindowOfSize(int width, int height, WindowId* id = nullptr) {
    for (WindowId each : desktop.WindowsOfProcess(browser->pid())) {
      auto g = desktop.Geometry(each);
      if (g && g->width == width && g->height == height) {
        if (id) *id = each;
        return g;
      }
    }
    return std::nullopt;
  }
  // The bar's logo shows at (x, y) of the screen: white letters on the
  // bar's orange, which the blue page never shows.
  bool LogoAt(int x, int y) {
    auto screen = desktop.Capture();
    if (!screen) return false;
    int white = 0, orange = 0;
    for (int row = y; row < y + 19; ++row)
      for (int column = x; column < x + 72; ++column) {
        white += White(screen->Pixel(column, row));
        orange += Orange(screen->Pixel(column, row));
      }
    return white > 20 && orange > 100;
  }
  // Where a window of the browser is, for dragging it.
  quorla_desktop::WindowPlace PlaceOf(WindowId id) const {
    return [this, id]() -> std::optional<quorla_desktop::ScreenPoint> {
      const auto g = desktop.Geometry(id);
      if (!g) return std::nullopt;
      return quorla_desktop::ScreenPoint{g->x, g->y};
    };
  }
  // A press at (x, y), the pointer moved by (dx, dy) in steps, a release.
  void Drag(int x, int y, int dx, int dy) {
    desktop.MoveMouse(x, y);
    std::this_thread::sleep_for(200ms);
    desktop.Press(1);
    std::this_thread::sleep_for(300ms);
    for (int step = 1; step <= 5; ++step) {
      desktop.MoveMouse(x + dx * step / 5, y + dy * step / 5);
      std::this_thread::sleep_for(100ms);
    }
    std::this_thread::sleep_for(300ms);
    desktop.Release(1);
    std::this_thread::sleep_for(500ms);
  }

  std::atomic<int> price{99};
  std::string program;
  std::unique_ptr<ChildProcess> peer;
};

}  // namespace browser_e2e
