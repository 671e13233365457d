// The program's own changes of the list reach the file when they are made;
// the save at the end is left with a change whose save failed then, and
// makes it only over the file the list came from: when someone saved the
// file since, the newer file wins, as the reload it announced would have
// made it win. A program that changed nothing writes nothing.
#include <functional>

#include "price_watch_worker.h"
#include "tray_test_support.h"

namespace {

using namespace tray_test;

class ExitSaveTest : public ::testing::Test {
 public:
  void SetUp() override {
    manager = SharedManager();
    ASSERT_NE(manager, nullptr);
  }

  // The program's start as far as the list goes: the main thread's manager
  // made (which reads the file), then the worker's reference.
  void StartWith(PriceWatchContext& context, bool workerStarted = true) {
    IReducePriceMgr* main = nullptr;
    EXPECT_TRUE(CreateWatchListManager(context, &main));
    main->Load();  // the shared instance exists already; read the file as its creation would
    main->Release();
    if (workerStarted) {
      EXPECT_NE(EnsureWorkerManager(context), nullptr);
    }
  }

  // Removes the item with that address, as a closed pop-up does; with
  // diskFull, its save fails as on a full disk.
  void RemoveShown(PriceWatchContext& context, const char* name, bool diskFull = false) {
    std::unique_ptr<shopping_test::FileSizeLimit> limit;
    if (diskFull) limit = std::make_unique<shopping_test::FileSizeLimit>(100);
    RemoveWatchedUrl(context, manager, RulesUrl(name).c_str());
  }

  IReducePriceMgr* manager = nullptr;
};

TEST_F(ExitSaveTest, ChangesAreSavedAtOnceAndTheEndSavesOnlyWhatFailedOverTheSameFile) {
  struct Case {
    const char* name;
    bool fileAtStart;
    bool workerStarted;
    std::function<void(ExitSaveTest&, PriceWatchContext&, const TempConfigHome&)> meanwhile;
    std::vector<std::u16string> fileBeforeTheEnd;  // empty: no file
    bool saved;
    std::vector<std::u16string> fileAfter;
  };
  const auto removeA = [](ExitSaveTest& t, PriceWatchContext& c, const TempConfigHome&) { t.RemoveShown(c, "a"); };
  const auto removeAOnAFullDisk = [](ExitSaveTest& t, PriceWatchContext& c, const TempConfigHome&) {
    t.RemoveShown(c, "a", true);
  };
  const Case cases[] = {
      {"a removal", true, true, removeA, RulesUrls({"b"}), false, RulesUrls({"b"})},
      {"a removal that found nothing", true, true,
       [](ExitSaveTest& t, PriceWatchContext& c, const TempConfigHome&) { t.RemoveShown(c, "none"); },
       RulesUrls({"a", "b"}), false, RulesUrls({"a", "b"})},
      {"nothing changed", true, true, [](ExitSaveTest&, PriceWatchContext&, const TempConfigHome&) {},
       RulesUrls({"a", "b"}), false, RulesUrls({"a", "b"})},
      {"a removal that could not be saved", true, true, removeAOnAFullDisk, RulesUrls({"a", "b"}), true,
       RulesUrls({"b"})},
      {"... and the browser saved meanwhile", true, true,
       [&](ExitSaveTest& t, PriceWatchContext& c, const TempConfigHome& home) {
         removeAOnAFullDisk(t, c, home);
         SaveListAsAnotherProgram(home.watchList(), RulesItems({"a", "b", "new"}));
       },
       RulesUrls({"a", "b", "new"}), false, RulesUrls({"a", "b", "new"})},
      {"... and the browser's change is announced but not yet read", true, true,
       [&](ExitSaveTest& t, PriceWatchContext& c, const TempConfigHome& home) {
         removeAOnAFullDisk(t, c, home);
         RequestListReload(c);
       },
       RulesUrls({"a", "b"}), false, RulesUrls({"a", "b"})},
      {"... and the worker read the browser's file since", true, true,
       [&](ExitSaveTest& t, PriceWatchContext& c, const TempConfigHome& home) {
         removeAOnAFullDisk(t, c, home);
         SaveListAsAnotherProgram(home.watchList(), RulesItems({"a", "b", "new"}));
         ReloadWatchList(c);
       },
       RulesUrls({"a", "b", "new"}), false, RulesUrls({"a", "b", "new"})},
      {"... and the file was touched in place", true, true,
       [&](ExitSaveTest& t, PriceWatchContext& c, const TempConfigHome& home) {
         removeAOnAFullDisk(t, c, home);
         fs::last_write_time(home.watchList(), fs::last_write_time(home.watchList()) + std::chrono::seconds(1));
       },
       RulesUrls({"a", "b"}), false, RulesUrls({"a", "b"})},
      {"... and the worker never took its reference", true, false, removeAOnAFullDisk, RulesUrls({"a", "b"}),
       false, RulesUrls({"a", "b"})},
      {"no file then, the browser made one", false, true,
       [](ExitSaveTest&, PriceWatchContext&, const TempConfigHome& home) {
         SaveListAsAnotherProgram(home.watchList(), RulesItems({"new"}));
       },
       RulesUrls({"new"}), false, RulesUrls({"new"})},
      {"no file then, none now", false, true, [](ExitSaveTest&, PriceWatchContext&, const TempConfigHome&) {}, {},
       false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempConfigHome home;
    if (c.fileAtStart) SaveListAsAnotherProgram(home.watchList(), RulesItems({"a", "b"}));
    PriceWatchContext context;
    StartWith(context, c.workerStarted);
    c.meanwhile(*this, context, home);
    EXPECT_EQ(UrlsInFile(home.watchList()), c.fileBeforeTheEnd);
    EXPECT_EQ(SaveWatchList(context), c.saved);
    if (c.fileAfter.empty()) {
      EXPECT_FALSE(fs::exists(home.watchList()));
    } else {
      EXPECT_EQ(UrlsInFile(home.watchList()), c.fileAfter);
    }
  }
}

TEST_F(ExitSaveTest, ItsOwnSaveDoesNotCountAsSomeoneElses) {
  TempConfigHome home;
  SaveListAsAnotherProgram(home.watchList(), RulesItems({"a", "b", "c"}));
  PriceWatchContext context;
  StartWith(context);
  RemoveShown(context, "a");
  EXPECT_EQ(UrlsInFile(home.watchList()), RulesUrls({"b", "c"}));
  RemoveShown(context, "b", true);
  EXPECT_EQ(UrlsInFile(home.watchList()), RulesUrls({"b", "c"}));
  EXPECT_TRUE(SaveWatchList(context));
  EXPECT_EQ(UrlsInFile(home.watchList()), RulesUrls({"c"}));
  EXPECT_FALSE(SaveWatchList(context)) << "nothing left to save";
}

// The tray program started and ended over a file it cannot read whole
// writes nothing: every byte stays. A missing file stays missing.
TEST_F(ExitSaveTest, StartAndEndOverADamagedOrMissingFileWriteNothing) {
  std::vector<shopping_test::DamagedWatchList> kinds = shopping_test::DamagedWatchLists();
  kinds.push_back({"no file", "", false, {}});
  for (const shopping_test::DamagedWatchList& damaged : kinds) {
    SCOPED_TRACE(damaged.name);
    TempConfigHome home;
    const bool missing = std::string(damaged.name) == "no file";
    if (!missing) shopping_test::PlaceDamaged(home.watchList(), damaged);
    PriceWatchContext context;
    StartWith(context);
    EXPECT_EQ(UrlsListed(manager), damaged.kept);
    // A notice shown for an item no longer listed changes nothing either.
    RemoveShown(context, "gone");
    ReleasePriceWatchContext(context);
    if (missing) {
      EXPECT_FALSE(fs::exists(home.watchList()));
    } else {
      EXPECT_TRUE(shopping_test::IsDamaged(home.watchList(), damaged));
    }
    EXPECT_TRUE(shopping_test::SetAsideBeside(home.watchList()).empty());
  }
}

TEST_F(ExitSaveTest, ReleasingTheContextSilencesTheWorkerThenSaves) {
  TempConfigHome home;
  std::vector<ReducePriceItem> items = RulesItems({"a", "b"});
  items[1].CurrentPrice = 0.5;  // a check found b at 0.5
  SaveListAsAnotherProgram(home.watchList(), items);
  PriceWatchContext context;
  QueueingCallBack window(context);
  SetEngineCallBack(context, &window);
  StartWith(context);
  RemoveShown(context, "a", true);
  ReleasePriceWatchContext(context);
  EXPECT_EQ(context.callback, nullptr);
  EXPECT_EQ(UrlsInFile(home.watchList()), RulesUrls({"b"}));

  // A drop the worker hands over afterwards moves nothing and is not
  // delivered: the next start finds it again.
  const std::string before = ReadBytes(home.watchList());
  EXPECT_EQ(HandOverPriceDrops(context, manager, Ids(manager)), 0);
  EXPECT_EQ(window.calls, 0);
  EXPECT_EQ(context.notices.Size(), 0u);
  EXPECT_EQ(ReadBytes(home.watchList()), before);
  // The worker keeps its reference: the process's end takes it.
  EXPECT_NE(context.manager, nullptr);
}

}  // namespace
