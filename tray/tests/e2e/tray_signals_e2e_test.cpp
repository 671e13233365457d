// The tray program told to end by a signal while a notice is open, on a
// desktop of its own at its real pace: SIGTERM ends it as 退出 does (the
// shown item leaves the list, the icon goes, status 0); a second SIGTERM
// while that end waits for a save (another program holds the list's
// writers' lock) ends it at once and leaves the file whole.
#include <signal.h>

#include "tray_e2e_support.h"

namespace {

using namespace tray_e2e;

class TraySignals : public TrayDesktopTest {
 protected:
  // The list: p1, whose page is now cheaper, and p2, whose is not; the tray
  // program started; its first notice (p1's) on screen.
  void StartWithANoticeOpen() {
    server.ServeBody("/p1", tray_test::ShopPage("80.00"));
    server.ServeBody("/p2", tray_test::ShopPage("150.00"));
    ASSERT_NO_FATAL_FAILURE(StartDesktop());
    tray_test::SaveListAsAnotherProgram(
        ListFile(), {tray_test::MakeItem(tray_test::Wide(Url("/p1")), 99.0, 99.0, 99.0, u"Tom & Jerry && Co"),
                     tray_test::MakeItem(tray_test::Wide(Url("/p2")), 150.0, 150.0, 150.0)});
    ASSERT_TRUE(StartTray());
    ASSERT_TRUE(WaitUntil([&] { return Icon().has_value(); }, 40s)) << tray->Errors();
    std::optional<WindowGeometry> notice;
    ASSERT_TRUE(WaitUntil([&] { return (notice = Notice()).has_value(); }, 110s)) << "no notice";
    ASSERT_TRUE(AwaitPainted(*notice)) << "the notice never painted";
  }
};

TEST_F(TraySignals, SIGTERMWhileANoticeIsOpenEndsItAsExitDoes) {
  ASSERT_NO_FATAL_FAILURE(StartWithANoticeOpen());
  const std::optional<WindowGeometry> icon = Icon();
  ASSERT_TRUE(icon);
  Screenshot("tray_signals_notice.png");
  // p1's threshold moved when its drop was found.
  const std::vector<ReducePriceItem> before = tray_test::ItemsInFile(ListFile());
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].BasePrice, 80.0);

  kill(tray->pid(), SIGTERM);
  const std::optional<int> status = tray->Wait(30s);
  ASSERT_TRUE(status) << "still running";
  EXPECT_EQ(*status, 0) << tray->Errors();
  Screenshot("tray_signals_after_sigterm.png");
  EXPECT_EQ(tray_test::UrlsInFile(ListFile()), std::vector<std::u16string>{tray_test::Wide(Url("/p2"))})
      << "the shown item left the file, as 退出 during a notice leaves it";
  // The panel took the icon away: its place shows no window of the program.
  EXPECT_TRUE(desktop.WindowsOfProcess(tray->pid()).empty());
}

TEST_F(TraySignals, ASecondSIGTERMDuringASlowSaveEndsItAtOnceAndLeavesTheFileWhole) {
  ASSERT_NO_FATAL_FAILURE(StartWithANoticeOpen());
  const std::string before = tray_test::ReadBytes(ListFile());
  // Another program is in the middle of its save: the tray program's save
  // (the shown item's removal, as the end makes it) waits for it.
  shopping_test::WatchListWritersHeld otherSave(ListFile());
  ASSERT_TRUE(otherSave.held());
  kill(tray->pid(), SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return otherSave.AWriterWaits(); }, 30s)) << "the end's save never began";
  EXPECT_TRUE(tray->Running());
  kill(tray->pid(), SIGTERM);
  const std::optional<int> status = tray->Wait(30s);
  ASSERT_TRUE(status) << "the second signal did not end it";
  EXPECT_EQ(*status, 128 + SIGTERM);
  EXPECT_EQ(tray_test::ReadBytes(ListFile()), before) << "the file as it was, whole";
  for (const auto& entry : fs::directory_iterator(ListFile().parent_path()))
    EXPECT_NE(entry.path().filename().string(), "reduceprice.fg.tmp") << "no half-written list";
}

}  // namespace
