// The notice timer: one notice per tick, none while a pop-up is open, stale
// or implausible notices discarded, and a shown item removed from the list
// and its file at once.
#include <algorithm>
#include <limits>

#include "tray_test_support.h"

namespace {

using namespace tray_test;

class NoticeTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = SharedManager();
    ASSERT_NE(manager, nullptr);
    manager->Load();  // this test's empty folder
    ASSERT_EQ(manager->GetCount(), 0u);
  }

  // Watches an item, in the list and its file, and queues a drop notice for
  // it as the worker would: a copy of the listed record with the given
  // prices.
  DWORD Watch(double current, double previous, const std::u16string& url = u"http://rules.localhost/p") {
    ReducePriceItem item = MakeItem(url, current, current, previous);
    const DWORD id = manager->AddItem(&item);
    EXPECT_EQ(manager->Save(), S_OK);
    return id;
  }
  void QueueNotice(DWORD id, double current, double previous) {
    auto* copy = new ReducePriceItem(Listed(manager, id));
    copy->Id = id;
    copy->CurrentPrice = current;
    copy->PreviousPrice = previous;
    ASSERT_TRUE(context.notices.Post(ENGINE_EVENT_PRICE_DROP, copy, 0, 0));
  }

  TempConfigHome home;
  IReducePriceMgr* manager = nullptr;
  PriceWatchContext context;
  RecordingPopup popup;
  NoticeTimer timer{context, popup};
};

TEST_F(NoticeTimerTest, DiscardsStaleAndImplausibleNotices) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double current;
    double previous;
    bool itemListed;
    bool withManager;
    bool shown;
  };
  const Case cases[] = {
      {"a drop", 80.0, 100.0, true, true, true},
      {"equal prices", 100.0, 100.0, true, true, true},
      {"a free item", 0.0, 100.0, true, true, true},
      {"current above previous", 12.5, 10.0, true, true, false},
      {"negative current price", -1.0, 100.0, true, true, false},
      {"negative previous price", 5.0, -0.01, true, true, false},
      {"current price NaN", nan, 100.0, true, true, false},
      {"previous price NaN", 80.0, nan, true, true, false},
      {"both NaN", nan, nan, true, true, false},
      {"item no longer listed", 80.0, 100.0, false, true, false},
      {"no manager", 80.0, 100.0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string url = u"http://rules.localhost/" + Wide(c.name);
    const DWORD id = Watch(c.current, c.previous, url);
    QueueNotice(id, c.current, c.previous);
    if (!c.itemListed) manager->RemoveItem(id);
    popup.shown.clear();
    timer.OnTick(c.withManager ? manager : nullptr);
    EXPECT_EQ(context.notices.Size(), 0u) << "the notice is taken either way";
    ASSERT_EQ(popup.shown.size(), c.shown ? 1u : 0u);
    const std::vector<std::u16string> inFile = UrlsInFile(home.watchList());
    const bool stored = std::find(inFile.begin(), inFile.end(), url) != inFile.end();
    if (c.shown) {
      EXPECT_EQ(popup.shown[0].Id, id);
      EXPECT_EQ(manager->FindUrl(url.c_str()), E_FAIL) << "a shown item leaves the list";
      EXPECT_FALSE(stored) << "and the file, at once";
    } else if (c.itemListed) {
      EXPECT_EQ(manager->FindUrl(url.c_str()), S_OK) << "a discarded notice leaves its item listed";
      EXPECT_TRUE(stored);
    }
    EXPECT_FALSE(timer.Showing());
  }
}

TEST_F(NoticeTimerTest, ThreeDropsAreShownAtThreeTicksOneAtATime) {
  const DWORD ids[] = {Watch(10.0, 20.0, u"http://a/"), Watch(30.0, 40.0, u"http://b/"), Watch(50.0, 60.0, u"http://c/")};
  for (DWORD id : ids) QueueNotice(id, Listed(manager, id).CurrentPrice, Listed(manager, id).PreviousPrice);

  // The timer keeps firing while a pop-up is open: such ticks take nothing.
  std::vector<std::size_t> queuedDuringShow;
  popup.during = [&](const ReducePriceItem&) {
    EXPECT_TRUE(timer.Showing());
    timer.OnTick(manager);
    timer.OnTick(manager);
    queuedDuringShow.push_back(context.notices.Size());
  };
  const std::vector<std::vector<std::u16string>> fileAfter = {{u"http://b/", u"http://c/"}, {u"http://c/"}, {}};
  for (int tick = 0; tick < 3; ++tick) {
    timer.OnTick(manager);
    ASSERT_EQ(popup.shown.size(), static_cast<std::size_t>(tick + 1));
    EXPECT_EQ(popup.shown.back().Id, ids[tick]);
    EXPECT_EQ(manager->GetCount(), static_cast<DWORD>(2 - tick));
    EXPECT_EQ(UrlsInFile(home.watchList()), fileAfter[tick]) << "each removal saved when it is made";
  }
  EXPECT_EQ(queuedDuringShow, (std::vector<std::size_t>{2, 1, 0}));
  EXPECT_EQ(std::u16string(popup.shown[1].Url), u"http://b/");
  timer.OnTick(manager);
  EXPECT_EQ(popup.shown.size(), 3u);
  EXPECT_FALSE(fs::exists(home.watchList()));
}

// The list is read again, and renumbered, by every change of any program;
// a notice names its item by address, so a reload keeps it while the
// address is watched, and drops it once another program removed it.
TEST_F(NoticeTimerTest, ANoticeOutlivesAReloadWhileItsAddressIsWatched) {
  for (bool removedElsewhere : {false, true}) {
    SCOPED_TRACE(removedElsewhere ? "removed by another program" : "still watched");
    const std::u16string url = u"http://rules.localhost/reloaded";
    const DWORD id = Watch(80.0, 100.0, url);
    Watch(50.0, 50.0, u"http://rules.localhost/other");
    QueueNotice(id, 80.0, 100.0);
    if (removedElsewhere) SaveListAsAnotherProgram(home.watchList(), {MakeItem(u"http://rules.localhost/other", 50.0, 50.0, 50.0)});
    manager->Load();  // renumbers: the same item has a new identifier now
    ReducePriceItem* gone = nullptr;
    ASSERT_EQ(manager->GetItem(id, &gone), E_FAIL);
    popup.shown.clear();
    timer.OnTick(manager);
    ASSERT_EQ(popup.shown.size(), removedElsewhere ? 0u : 1u);
    EXPECT_EQ(manager->FindUrl(url.c_str()), E_FAIL);
    EXPECT_EQ(UrlsInFile(home.watchList()), std::vector<std::u16string>{u"http://rules.localhost/other"});
    manager->RemoveItem(Ids(manager)[0]);
    ASSERT_EQ(manager->Save(), S_OK);
  }
}

}  // namespace
