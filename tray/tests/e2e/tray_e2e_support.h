#pragma once
// The tray program on a desktop of its own, for the end-to-end tests: a
// copy of the built programs (with a stand-in browser that writes down how
// it was started) and the fixture shop's site table, the local shop, and
// the program's windows as a person finds them: its icon in the panel, a
// notice, a menu. Screenshots go to build/tests/.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"
#include "http_test_server.h"
#include "tray_test_support.h"
#include "wait_until.h"

namespace tray_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quorla_desktop::Desktop;
using quorla_desktop::OutputPath;
using quorla_desktop::WaitUntil;
using quorla_desktop::WindowGeometry;
using quorla_desktop::WindowId;

constexpr int kNoticeWidth = 397, kNoticeHeight = 317;
// 5 pixels from the right and bottom edges of the 1024 x 768 screen (the
// panel at the top takes nothing from them).
constexpr int kNoticeLeft = 1024 - 5 - kNoticeWidth, kNoticeTop = 768 - 5 - kNoticeHeight;
// The notice's close button, 20 x 20 at (371, 1).
constexpr int kNoticeCloseX = 371 + 10, kNoticeCloseY = 1 + 10;

// The built programs and libraries copied into folder, with the fixture
// shop's site table and the stand-in browser.
inline void MakeProgramFolder(const fs::path& folder) {
  fs::create_directories(folder / "config");
  for (const auto& entry : fs::directory_iterator(QUORLA_BIN_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "VXBrowser") fs::copy_file(entry.path(), folder / name);
  }
  fs::copy_file(fs::path(QUORLA_SOURCE_DIR) / "tray/tests/fixtures/domainList.xml", folder / "config/domainList.xml");
  fs::copy_file(fs::path(QUORLA_TRAY_TEST_DIR) / "VXBrowser", folder / "VXBrowser");
}

class TrayDesktopTest : public ::testing::Test {
 protected:
  // The desktop, the shop (its routes given before) and the program folder;
  // XDG_CONFIG_HOME of this process is the desktop's, so the tests' own
  // watch-list helpers write where the program reads.
  void StartDesktop() {
    std::string error;
    ASSERT_TRUE(desktop.Start(&error)) << error;
    ASSERT_TRUE(server.Start());
    programs = fs::path(desktop.folder()) / "programs";
    MakeProgramFolder(programs);
    setenv("XDG_CONFIG_HOME", desktop.configHome().c_str(), 1);
    fs::create_directories(fs::path(desktop.configHome()) / "vxbrowser");
  }
  fs::path ListFile() const { return fs::path(desktop.configHome()) / "vxbrowser" / "reduceprice.fg"; }
  std::string Url(const std::string& path) const {
    return "http://rules.localhost:" + std::to_string(server.Port()) + path;
  }

  // Starts the tray program; false when it could not be started.
  bool StartTray(const std::vector<std::string>& environment = {}) {
    std::string error;
    tray = desktop.Launch({(programs / "VXTray").string()}, environment, "", &error);
    EXPECT_TRUE(tray) << error;
    return tray != nullptr;
  }

  // The tray program's windows on screen: its icon in the panel's strip,
  // a notice, a menu (anything else).
  std::optional<WindowGeometry> Icon() const { return Find([](const WindowGeometry& g) { return IsIcon(g); }); }
  std::optional<WindowGeometry> Notice() const {
    return Find([](const WindowGeometry& g) { return g.width == kNoticeWidth && g.height == kNoticeHeight; });
  }
  // Both menus hold two items; the icon's tip, a single line about 21
  // pixels high, shows when the pointer rests on the icon and is no menu.
  std::optional<WindowGeometry> Menu() const {
    return Find([](const WindowGeometry& g) {
      return !IsIcon(g) && !(g.width == kNoticeWidth && g.height == kNoticeHeight) && g.width > 40 && g.height > 30;
    });
  }
  static bool IsIcon(const WindowGeometry& g) { return g.y >= 0 && g.y + g.height <= 24 && g.width <= 32; }
  template <class Match>
  std::optional<WindowGeometry> Find(Match match) const {
    for (WindowId id : desktop.WindowsOfProcess(tray->pid())) {
      std::optional<WindowGeometry> g = desktop.Geometry(id);
      if (g && match(*g)) return g;
    }
    return std::nullopt;
  }

  // The screen once the window at g is drawn: most of a grid of points in
  // it off the desktop's black (text and frames are a few of them). Saved
  // under build/tests/ when a name is given.
  std::optional<quorla_desktop::ScreenImage> AwaitPainted(const WindowGeometry& g,
                                                         const std::string& name = "") const {
    std::optional<quorla_desktop::ScreenImage> screen;
    const bool painted = WaitUntil([&] {
      screen = desktop.Capture(name.empty() ? "" : OutputPath(name));
      if (!screen) return false;
      int lit = 0;
      for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
          lit += screen->Pixel(g.x + g.width * column / 6, g.y + g.height * row / 6) != 0x000000u;
      return lit >= 18;
    }, 20s);
    if (!painted) return std::nullopt;
    return screen;
  }
  std::string Screenshot(const std::string& name) const {
    const std::string path = OutputPath(name);
    desktop.SaveScreenshot(path);
    return path;
  }

  Desktop desktop;
  quorla::testing::HttpTestServer server;
  fs::path programs;
  std::unique_ptr<quorla_desktop::ChildProcess> tray;
};

}  // namespace tray_e2e
