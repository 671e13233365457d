// The worker's hand-overs (copies of live records, then the thresholds
// moved in the file) against the main thread removing shown items from the
// file and saving at the end, at full speed: the program lock keeps every
// copy whole and every saved record consistent. Meant for ThreadSanitizer
// as much as for the plain build.
#include <atomic>
#include <set>
#include <thread>

#include "price_watch_worker.h"
#include "tray_test_support.h"
#include "win/com.h"

namespace {

using namespace tray_test;

TEST(SharedListRace, WorkerHandOversAgainstRemovalsAndSaves) {
  TempConfigHome home;
  constexpr int kItems = 150;
  std::vector<ReducePriceItem> items;
  for (int i = 0; i < kItems; ++i)
    items.push_back(MakeItem(Wide("http://rules.localhost/" + std::to_string(i)), 80.0, 100.0, 100.0));
  SaveListAsAnotherProgram(home.watchList(), items);

  PriceWatchContext context;
  QueueingCallBack window(context);
  SetEngineCallBack(context, &window);
  IReducePriceMgr* manager = nullptr;
  ASSERT_TRUE(CreateWatchListManager(context, &manager));
  manager->Load();
  manager->Release();
  const std::vector<std::u16string> urls = UrlsListed(manager);
  const std::set<std::u16string> known(urls.begin(), urls.end());
  ASSERT_EQ(known.size(), static_cast<std::size_t>(kItems));

  IReducePriceMgr* own = EnsureWorkerManager(context);
  ASSERT_NE(own, nullptr);
  std::atomic<bool> done{false};
  std::atomic<int> handedOver{0};
  std::atomic<int> passes{0};
  std::thread worker([&] {
    while (!done) {
      // What a check of the list as it stands would report: every item.
      handedOver += HandOverPriceDrops(context, own, Ids(own));
      ++passes;
      // A check's worth of notices at a time, as the main window takes them.
      while (!done && context.notices.Size() > 0) std::this_thread::yield();
    }
  });

  // The main thread: pop-ups closing one after another, each removal saved
  // at once, and the end's save between.
  std::size_t delivered = 0;
  auto check = [&](const std::vector<ReducePriceItem>& copies) {
    for (const ReducePriceItem& copy : copies) {
      EXPECT_EQ(known.count(copy.Url), 1u);
      EXPECT_DOUBLE_EQ(copy.CurrentPrice, 80.0);
      EXPECT_TRUE(copy.BasePrice == 100.0 || copy.BasePrice == 80.0) << copy.BasePrice;
      EXPECT_DOUBLE_EQ(copy.PreviousPrice, 100.0);
    }
    delivered += copies.size();
  };
  int endSaves = 0;
  int removed = 0;
  for (const std::u16string& url : urls) {
    // Each removal lands in the middle of some pass of the worker's.
    for (const int pass = passes; passes == pass;) {
      check(TakeAll(context));
      std::this_thread::yield();
    }
    RemoveWatchedUrl(context, manager, url.c_str());
    if (++removed % 10 == 0) endSaves += SaveWatchList(context);
  }
  done = true;
  worker.join();
  check(TakeAll(context));
  EXPECT_FALSE(SaveWatchList(context)) << "every change was saved when it was made";

  EXPECT_EQ(endSaves, 0);
  EXPECT_EQ(manager->GetCount(), 0u);
  EXPECT_FALSE(fs::exists(home.watchList())) << "the emptied list deletes the file";
  EXPECT_EQ(static_cast<std::size_t>(handedOver.load()), delivered);
  EXPECT_GT(delivered, static_cast<std::size_t>(kItems));
}

}  // namespace
