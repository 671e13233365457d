// The watch list through its interface: numbering, lookups, and the file.
#include <atomic>
#include <thread>

#include "reduce_price_mgr.h"
#include "shopping/reduce_price_mgr.h"
#include "test_support.h"

namespace {

using namespace shopping_test;
using S_COM::ComPtr;

// Creates a manager through the aggregate factory with no outer object. EXPECT_EQ rather than
// ASSERT lets a failed creation go on with a null pointer.
ComPtr<IReducePriceMgr> NewManager() {
  IReducePriceMgr* manager = nullptr;
  EXPECT_EQ(S_COM::CSAggregateObject<CReducePriceMgr>::CreateInstance(nullptr, IID_IReducePriceMgr,
                                                                      reinterpret_cast<void**>(&manager)),
            S_OK);
  return ComPtr<IReducePriceMgr>(manager);
}

// GetIds fills at most max entries and reports how many through got. With max 2 only the first two
// ids come back, so a short buffer truncates the list rather than failing.
std::vector<DWORD> Ids(IReducePriceMgr* manager, DWORD max = 100) {
  std::vector<DWORD> ids(max);
  DWORD got = 0;
  EXPECT_EQ(manager->GetIds(ids.data(), max, &got), S_OK);
  ids.resize(got);
  return ids;
}

// Returns the id that AddItem gives, or 0 when the item is null.
DWORD Add(IReducePriceMgr* manager, const char16_t* url, double price = 1.0) {
  ReducePriceItem item = MakeItem(url, price);
  return manager->AddItem(&item);
}

class WatchList : public ::testing::Test {
 protected:
  // Each test gets its own config home; home.watchList() is the file the manager reads when it is
  // created and writes on Save.
  TempConfigHome home;
};

TEST_F(WatchList, WithoutAFileTheListIsEmptyAndSavingItDeletesTheFile) {
  auto manager = NewManager();
  EXPECT_EQ(manager->GetCount(), 0u);
  EXPECT_EQ(manager->Save(), S_OK);
  // Saving an empty list when no file was read leaves no file behind.
  EXPECT_FALSE(fs::exists(home.watchList())) << "a missing file stays missing";
  WriteBytes(home.watchList(), WatchListBytes(1, 1, {MakeItem(u"http://a.com/")}));
  EXPECT_EQ(manager->Save(), S_OK);
  // The file is written after the manager was created, yet the empty list still deletes it on
  // save, and nothing is set aside.
  EXPECT_FALSE(fs::exists(home.watchList())) << "a file read whole (none) is deleted by an empty list";
  EXPECT_TRUE(SetAsideBeside(home.watchList()).empty());
}

// A file that exists but was not read whole gives what was whole in it; it
// is left alone until a save would replace or delete it, which first moves
// it aside byte for byte (once), and then the list goes on from what was
// read.
TEST_F(WatchList, AFileNotReadWholeIsMovedAsideByTheFirstSave) {
  // Every damaged form is run twice: once saved as read, and once after an add.
  for (const DamagedWatchList& damaged : DamagedWatchLists()) {
    for (bool addFirst : {false, true}) {
      SCOPED_TRACE(std::string(damaged.name) + (addFirst ? ", then an add" : ", saved as read"));
      TempConfigHome caseHome;
      PlaceDamaged(caseHome.watchList(), damaged);
      {
        auto manager = NewManager();
        std::vector<std::u16string> urls;
        for (DWORD id : Ids(manager.Get())) {
          ReducePriceItem* item = nullptr;
          ASSERT_EQ(manager->GetItem(id, &item), S_OK);
          urls.push_back(item->Url);
        }
        EXPECT_EQ(urls, damaged.kept);
        // Reading the damaged file again still leads to only one set-aside copy.
        manager->Load();  // read again, still the same file
        if (addFirst) Add(manager.Get(), u"http://a.com/new");
        EXPECT_TRUE(IsDamaged(caseHome.watchList(), damaged)) << "nothing written before a save";
        ASSERT_EQ(manager->Save(), S_OK);
        // Later saves write the list without moving anything again.
        Add(manager.Get(), u"http://a.com/later");
        ASSERT_EQ(manager->Save(), S_OK);
      }
      // After two saves there is exactly one set-aside copy, and it holds the damaged bytes
      // unchanged.
      const std::vector<fs::path> aside = SetAsideBeside(caseHome.watchList());
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(IsDamaged(aside[0], damaged));
      // The saved file is 8 header bytes plus one record per item: the kept items, "later", and
      // "new" when addFirst is set. For example, two kept items with addFirst give 8 + 4 *
      // sizeof(ReducePriceItem).
      std::size_t expected = damaged.kept.size() + (addFirst ? 2 : 1);
      EXPECT_EQ(ReadBytes(caseHome.watchList()).size(), 8 + expected * sizeof(ReducePriceItem));
    }
  }
}

TEST_F(WatchList, DestructionWithoutAChangeWritesNothing) {
  for (const DamagedWatchList& damaged : DamagedWatchLists()) {
    SCOPED_TRACE(damaged.name);
    TempConfigHome caseHome;
    PlaceDamaged(caseHome.watchList(), damaged);
    {
      auto manager = NewManager();
      ReducePriceItem* item = nullptr;
      // Reads and a change that changes nothing are no change.
      for (DWORD id : Ids(manager.Get())) manager->GetItem(id, &item);
      // Removing an id that does not exist changes nothing, so the file is left untouched.
      manager->RemoveItem(999);
      manager->FindUrl(u"http://a.com/1");
    }
    EXPECT_TRUE(IsDamaged(caseHome.watchList(), damaged));
    EXPECT_TRUE(SetAsideBeside(caseHome.watchList()).empty());
  }
}

TEST_F(WatchList, AddingNumbersItemsAndOverwritesTheCallersId) {
  auto manager = NewManager();
  ReducePriceItem item = MakeItem(u"http://item.jd.com/1.html", 99.5);
  item.Id = 7;
  DWORD first = manager->AddItem(&item);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(item.Id, 1u);
  // The same address is added again and simply gets the next id, 2.
  EXPECT_EQ(manager->AddItem(&item), 2u);  // no test for an address already watched
  EXPECT_EQ(manager->AddItem(nullptr), 0u);
  EXPECT_EQ(manager->GetCount(), 2u);
  ReducePriceItem* stored = nullptr;
  ASSERT_EQ(manager->GetItem(1, &stored), S_OK);
  EXPECT_EQ(stored->Id, 1u);
  EXPECT_EQ(stored->CurrentPrice, 99.5);
  // The stored record is the manager's own copy, not the caller's struct.
  EXPECT_NE(stored, &item);
}

TEST_F(WatchList, LookupsAndThresholds) {
  auto manager = NewManager();
  // Adds five addresses ending in a to e, which get ids 1 to 5.
  for (int i = 0; i < 5; ++i) Add(manager.Get(), (u"http://Item.JD.com/" + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str());
  EXPECT_EQ(Ids(manager.Get(), 2), (std::vector<DWORD>{1, 2}));
  DWORD got = 99;
  DWORD ids[1];
  // A max of 0 succeeds and reports 0 ids.
  EXPECT_EQ(manager->GetIds(ids, 0, &got), S_OK);
  EXPECT_EQ(got, 0u);
  // A null buffer with a nonzero max fails, while a null count with a real buffer still succeeds.
  EXPECT_EQ(manager->GetIds(nullptr, 5, &got), E_FAIL);
  EXPECT_EQ(manager->GetIds(ids, 1, nullptr), S_OK);

  EXPECT_EQ(manager->FindUrl(u"HTTP://item.jd.com/C"), S_OK);
  EXPECT_EQ(manager->FindUrl(u"http://item.jd.com/z"), E_FAIL);
  EXPECT_EQ(manager->FindUrl(nullptr), E_FAIL);

  ReducePriceItem* item = nullptr;
  ASSERT_EQ(manager->GetItem(3, &item), S_OK);
  item->CurrentPrice = 99.5;
  // SetBasePrice also copies the current price into PreviousPrice, so 99.5 moves there.
  EXPECT_EQ(manager->SetBasePrice(3, 80.0), S_OK);
  EXPECT_EQ(item->BasePrice, 80.0);
  EXPECT_EQ(item->PreviousPrice, 99.5);
  EXPECT_EQ(manager->SetBasePrice(42, 1.0), E_FAIL);

  // A marker pointer shows that a failed GetItem leaves its out parameter unwritten.
  ReducePriceItem* untouched = reinterpret_cast<ReducePriceItem*>(0x1);
  EXPECT_EQ(manager->GetItem(42, &untouched), E_FAIL);
  EXPECT_EQ(untouched, reinterpret_cast<ReducePriceItem*>(0x1));
  EXPECT_EQ(manager->GetItem(1, nullptr), E_FAIL);

  EXPECT_EQ(manager->RemoveItem(3), S_OK);
  // Removing an id that is already gone still returns S_OK.
  EXPECT_EQ(manager->RemoveItem(3), S_OK);
  // The remaining ids stay in ascending order, with a gap where 3 was.
  EXPECT_EQ(Ids(manager.Get()), (std::vector<DWORD>{1, 2, 4, 5}));
}

TEST_F(WatchList, RecordsStayPutWhileOthersAreAdded) {
  auto manager = NewManager();
  DWORD id = Add(manager.Get(), u"http://a.com/kept", 5.0);
  ReducePriceItem* kept = nullptr;
  ASSERT_EQ(manager->GetItem(id, &kept), S_OK);
  for (int i = 0; i < 2000; ++i) Add(manager.Get(), u"http://a.com/other");
  ReducePriceItem* again = nullptr;
  ASSERT_EQ(manager->GetItem(id, &again), S_OK);
  // After 2000 adds the kept record has the same address, so pointers from GetItem stay valid
  // while the list grows.
  EXPECT_EQ(again, kept);
  EXPECT_EQ(std::u16string(kept->Url), u"http://a.com/kept");
}

TEST_F(WatchList, SavedFileHoldsTheWritersIdsInOrderAndLoadingRenumbers) {
  {
    auto manager = NewManager();
    for (int i = 1; i <= 9; ++i) Add(manager.Get(), u"http://a.com/", i);
    for (DWORD id : {1u, 3u, 4u, 6u, 7u, 8u}) manager->RemoveItem(id);
    ASSERT_EQ(manager->Save(), S_OK);
  }
  std::string bytes = ReadBytes(home.watchList());
  // Nine items were added and six removed, which leaves three records after the 8-byte header.
  ASSERT_EQ(bytes.size(), 8 + 3 * sizeof(ReducePriceItem));
  std::int32_t header[2];
  // The header is two 32-bit values: 1, then the record count, 3.
  std::memcpy(header, bytes.data(), 8);
  EXPECT_EQ(header[0], 1);
  EXPECT_EQ(header[1], 3);
  std::vector<DWORD> written;
  for (int i = 0; i < 3; ++i) {
    DWORD id;
    // Each record's Id sits 4 bytes into the record.
    std::memcpy(&id, bytes.data() + 8 + i * sizeof(ReducePriceItem) + 4, 4);
    written.push_back(id);
  }
  // The file keeps the writer's own ids 2, 5 and 9.
  EXPECT_EQ(written, (std::vector<DWORD>{2, 5, 9}));

  auto reader = NewManager();  // a new process would start its counter at 0 too
  // Loading renumbers from 1, so 2, 5 and 9 become 1, 2 and 3. Item 3 is the old item 9, whose
  // price was 9.
  EXPECT_EQ(Ids(reader.Get()), (std::vector<DWORD>{1, 2, 3}));
  ReducePriceItem* item = nullptr;
  ASSERT_EQ(reader->GetItem(3, &item), S_OK);
  EXPECT_EQ(item->CurrentPrice, 9.0);
  EXPECT_EQ(item->Id, 3u);
  // Loading again continues the counter, so no old identifier finds anything.
  EXPECT_EQ(reader->Load(), S_OK);
  EXPECT_EQ(Ids(reader.Get()), (std::vector<DWORD>{4, 5, 6}));
}

TEST_F(WatchList, LyingCountLoadsTheWholeRecords) {
  // The header claims 500 records, but the file holds two records and part of a third; only the
  // two whole records load.
  std::string bytes = WatchListBytes(1, 500, {MakeItem(u"http://a.com/1"), MakeItem(u"http://a.com/2")});
  bytes += std::string(100, 'x');  // part of a third record
  WriteBytes(home.watchList(), bytes);
  auto manager = NewManager();
  EXPECT_EQ(Ids(manager.Get()), (std::vector<DWORD>{1, 2}));
}

TEST_F(WatchList, FailedSaveReportsAndKeepsThePreviousFile) {
  auto manager = NewManager();
  Add(manager.Get(), u"http://a.com/1");
  ASSERT_EQ(manager->Save(), S_OK);
  std::string previous = ReadBytes(home.watchList());
  for (int i = 0; i < 5; ++i) Add(manager.Get(), u"http://a.com/more");
  // With the file size capped, Save fails, the file keeps its old bytes, and the list in memory
  // keeps all six items.
  FileSizeLimit limit(20000);  // the new list needs 32 kB
  EXPECT_EQ(manager->Save(), E_FAIL);
  EXPECT_EQ(ReadBytes(home.watchList()), previous);
  EXPECT_EQ(manager->GetCount(), 6u);  // the list in memory is unchanged
}

TEST_F(WatchList, SaveWithoutAFolderFails) {
  auto manager = NewManager();
  Add(manager.Get(), u"http://a.com/1");
  // The application-data folder cannot be made under a file.
  WriteBytes(home.dir() / "file", "x");
  // This points the config folder under a regular file, so the folder cannot be made. Save then
  // fails, and Load still returns S_OK with an empty list.
  setenv("XDG_CONFIG_HOME", (home.dir() / "file" / "config").c_str(), 1);
  EXPECT_EQ(manager->Save(), E_FAIL);
  EXPECT_EQ(manager->Load(), S_OK);
  EXPECT_EQ(manager->GetCount(), 0u);
}

TEST_F(WatchList, DestructionSavesTheList) {
  {
    auto manager = NewManager();
    Add(manager.Get(), u"http://a.com/1");
  }
  // Destroying a manager that holds one item writes that single record after the 8-byte header.
  EXPECT_EQ(ReadBytes(home.watchList()).size(), 8 + sizeof(ReducePriceItem));
}

// This program has no download library beside it: a check cannot start.
TEST_F(WatchList, ACheckWithoutItsDownloaderFails) {
  auto manager = NewManager();
  Add(manager.Get(), u"http://a.com/1", 1.0);
  IBinaryBuffer* dropped = nullptr;
  EXPECT_EQ(manager->CheckPrices(&dropped), E_FAIL);
  // A failed check leaves the out pointer null, and a null out pointer fails as well.
  EXPECT_EQ(dropped, nullptr);
  EXPECT_EQ(manager->CheckPrices(nullptr), E_FAIL);
}

// One thread changes the list and saves while another reads and sets
// thresholds, through the interface only.
TEST_F(WatchList, ConcurrentChangesAndReads) {
  auto manager = NewManager();
  for (int i = 0; i < 50; ++i) Add(manager.Get(), u"http://a.com/seed", i);
  std::atomic<bool> done{false};
  std::atomic<int> badReads{0};
  std::thread writer([&] {
    for (int round = 0; round < 300; ++round) {
      DWORD id = Add(manager.Get(), u"http://a.com/new", round);
      // Only ids above 70 are used, so id - 20 is at least 51 and the seeds 1 to 50 are never
      // removed.
      if (round % 3 == 0 && id > 70) manager->RemoveItem(id - 20);  // never a seed
      if (round % 50 == 0) {
        EXPECT_EQ(manager->Save(), S_OK);
      }
    }
    done = true;
  });
  std::thread reader([&] {
    std::vector<DWORD> ids(1000);
    while (!done) {
      DWORD got = 0;
      manager->GetIds(ids.data(), static_cast<DWORD>(ids.size()), &got);
      // Ids must come back in strictly ascending order, even while the writer changes the list.
      for (DWORD i = 1; i < got; ++i) {
        if (ids[i] <= ids[i - 1]) ++badReads;
      }
      if (got > 0) manager->SetBasePrice(ids[got / 2], 3.0);
      manager->FindUrl(u"http://A.com/NEW");
      // Always picks a seed id from 1 to 50; these are never removed, so each lookup must find its
      // seed address.
      DWORD seed = 1 + got % 50;
      ReducePriceItem* item = nullptr;
      if (manager->GetItem(seed, &item) != S_OK || std::u16string(item->Url) != u"http://a.com/seed") ++badReads;
      // The list never holds more than 50 + 300 = 350 items, so a count above 1000 means a bad
      // read.
      if (manager->GetCount() > 1000) ++badReads;
    }
  });
  writer.join();
  reader.join();
  EXPECT_EQ(badReads.load(), 0);
  EXPECT_EQ(manager->Save(), S_OK);
  auto reloaded = NewManager();
  // After the final save, a fresh manager loads the same number of items.
  EXPECT_EQ(reloaded->GetCount(), manager->GetCount());
}

}  // namespace
