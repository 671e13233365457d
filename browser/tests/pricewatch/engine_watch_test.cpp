// What the price watch's windows change in the watch list through the
// engine: every change re-reads the file, applies itself to what it read,
// and saves only when it changed something; a tray program is told of every
// save. Against the deployed watch list in a private folder.
#include <time.h>

#include "child_process.h"
#include "engine_test_support.h"
#include "shopping/reduce_price_mgr.h"
#include "vxshared/watch_date.h"
#include "wait_until.h"

namespace engine_test {
namespace {

// Three addresses of the rule shop's host. The tests compare them with stored addresses written in
// other letter cases, so they are only ever compared here as strings.
const std::u16string kPhone = u"http://rules.localhost/phone";
const std::u16string kBook = u"http://rules.localhost/book";
const std::u16string kLamp = u"http://rules.localhost/lamp";

// Each test starts the engine without windows, so it works only on the watch list and the file in
// the private folder.
class EngineWatch : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StartEngine(false);
  }
  // The item is made with base 0, so its threshold comes only from wished through AddWatch; the
  // result is AddWatch's own.
  bool Add(const std::u16string& url, double current, double wished) {
    ReducePriceItem record = MakeItem(url, current);
    return engine->AddWatch(wished, &record);
  }
};

// A list that cannot be read whole (each kind the reader meets) survives
// byte for byte: what only reads it (the watch-list dialog opened and
// closed) leaves it where it is, and the first change that saves moves it
// aside first. A missing file stays missing until the first add.
TEST_F(EngineWatch, AListNotReadWholeSurvivesEveryChangeByteForByte) {
  // The three ways the windows touch the list: reading only (the dialog opened and closed),
  // removing an item, and adding one.
  enum Step { kDialog, kRemove, kAdd };
  for (const shopping_test::DamagedWatchList& damaged : shopping_test::DamagedWatchLists()) {
    for (Step step : {kDialog, kRemove, kAdd}) {
      SCOPED_TRACE(std::string(damaged.name) + (step == kDialog ? ", the dialog" : step == kRemove ? ", a remove" : ", an add"));
      // Each round starts with no list and nothing set aside, so the aside count taken after the
      // step counts only this round's move.
      std::filesystem::remove_all(home.watchList());
      for (const auto& aside : shopping_test::SetAsideBeside(home.watchList())) std::filesystem::remove_all(aside);
      shopping_test::PlaceDamaged(home.watchList(), damaged);
      // These are the addresses the reader recovers from this damaged file, narrowed so they
      // compare with UrlsInFile.
      std::vector<std::string> kept;
      for (const std::u16string& url : damaged.kept) kept.push_back(Narrow(url));
      bool changed = false;
      if (step == kDialog) {
        std::vector<ReducePriceItem> rows;
        engine->LoadWatchList(&rows);
        std::vector<std::string> listed;
        for (const ReducePriceItem& row : rows) listed.push_back(Narrow(row.Url));
        EXPECT_EQ(listed, kept);
      } else if (step == kRemove) {
        // A remove changes something only when the reader kept an item. Otherwise it asks for
        // kLamp, which is not in the list, and must get false.
        changed = !kept.empty();
        EXPECT_EQ(engine->RemoveWatch(changed ? damaged.kept[0].c_str() : kLamp.c_str()), changed);
        if (changed) kept.erase(kept.begin());
      } else {
        changed = true;
        EXPECT_TRUE(Add(kLamp, 50.0, 45.0));
        kept.push_back(Narrow(kLamp));
      }
      // This is what sits beside the list after the step; only a saving step may have put exactly
      // one file here.
      const std::vector<std::filesystem::path> aside = shopping_test::SetAsideBeside(home.watchList());
      if (!changed) {
        EXPECT_TRUE(shopping_test::IsDamaged(home.watchList(), damaged)) << "left where it is";
        EXPECT_TRUE(aside.empty());
        continue;
      }
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(shopping_test::IsDamaged(aside[0], damaged)) << "moved aside byte for byte";
      // When the only kept item was removed, the save leaves no file, as an empty list has none.
      if (kept.empty()) {
        EXPECT_FALSE(std::filesystem::exists(home.watchList()));
      } else {
        EXPECT_EQ(UrlsInFile(home.watchList()), kept) << "the list goes on from what was read";
      }
    }
  }
  // After the damaged cases comes the missing file: reading and a vain remove must not create it,
  // and the first add does.
  std::filesystem::remove_all(home.watchList());
  for (const auto& aside : shopping_test::SetAsideBeside(home.watchList())) std::filesystem::remove_all(aside);
  std::vector<ReducePriceItem> rows;
  engine->LoadWatchList(&rows);
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(engine->RemoveWatch(kLamp.c_str()));
  EXPECT_FALSE(std::filesystem::exists(home.watchList())) << "a missing file stays missing";
  EXPECT_TRUE(Add(kLamp, 50.0, 45.0));
  EXPECT_EQ(UrlsInFile(home.watchList()), std::vector<std::string>{Narrow(kLamp)});
  EXPECT_TRUE(shopping_test::SetAsideBeside(home.watchList()).empty());
}

TEST_F(EngineWatch, AddingKeepsWhatAnotherProgramSavedAndReplacesTheSameAddress) {
  // Phone is added, then book is written behind the engine's back, then lamp is added. The order
  // phone, book, lamp shows that the second add re-read the file.
  ASSERT_TRUE(Add(kPhone, 99.0, 88.0));
  // Another program adds an item after this one read the list.
  WatchInFile({MakeItem(kBook, 30.0, 30.0)});
  ASSERT_TRUE(Add(kLamp, 50.0, 45.0));
  EXPECT_EQ(UrlsInFile(home.watchList()), (std::vector<std::string>{"http://rules.localhost/phone",
                                                                       "http://rules.localhost/book",
                                                                       "http://rules.localhost/lamp"}));
  // The same address in other letters replaces the item, at the new price.
  ASSERT_TRUE(Add(u"HTTP://RULES.LOCALHOST/PHONE", 95.0, 90.0));
  // The replacing item lands last (index 2), keeps the capitals as given, and takes wished 90 as
  // base and 95 as both prices; the count stays 3.
  const std::vector<ReducePriceItem> items = ItemsInFile(home.watchList());
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(Narrow(items[2].Url), "HTTP://RULES.LOCALHOST/PHONE");
  EXPECT_EQ(items[2].BasePrice, 90.0);
  EXPECT_EQ(items[2].PreviousPrice, 95.0);
  EXPECT_EQ(items[2].CurrentPrice, 95.0);
  EXPECT_EQ(engine->GetWatchCount(), 3u);
}

TEST_F(EngineWatch, RemovingTakesEveryItemOfTheAddressAndSavesOnlyWhenOneWasThere) {
  WatchInFile({MakeItem(kPhone, 99.0, 88.0), MakeItem(kBook, 30.0, 30.0),
               MakeItem(u"http://RULES.localhost/Phone", 98.0, 80.0)});
  // These bytes are kept to prove that a remove finding nothing writes nothing.
  const std::string before = ReadBytes(home.watchList());
  EXPECT_FALSE(engine->RemoveWatch(kLamp.c_str()));
  EXPECT_EQ(ReadBytes(home.watchList()), before) << "nothing to remove, nothing saved";
  // A null address matches nothing and saves nothing.
  EXPECT_FALSE(engine->RemoveWatch(nullptr));

  // Both phone items go, whatever their letter case, leaving only book.
  EXPECT_TRUE(engine->RemoveWatch(kPhone.c_str()));
  EXPECT_EQ(UrlsInFile(home.watchList()), std::vector<std::string>{"http://rules.localhost/book"});
  EXPECT_TRUE(engine->RemoveWatch(kBook.c_str()));
  EXPECT_FALSE(std::filesystem::exists(home.watchList())) << "an empty list has no file";
}

TEST_F(EngineWatch, TheListIsReadAgainAndHandedOutAsCopiesOldestFirst) {
  // The engine adds phone and another program writes book; the lamp row already in rows must be
  // replaced, not kept.
  ASSERT_TRUE(Add(kPhone, 99.0, 88.0));
  WatchInFile({MakeItem(kBook, 30.0, 30.0)});
  std::vector<ReducePriceItem> rows = {MakeItem(kLamp, 1.0)};
  engine->LoadWatchList(&rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Url, kPhone);
  EXPECT_EQ(rows[1].Url, kBook);
  // Ids rise with age, so the older phone item comes first.
  EXPECT_LT(rows[0].Id, rows[1].Id);
  // A copy: changing it changes nothing of the list.
  rows[0].BasePrice = 1.0;
  engine->LoadWatchList(&rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].BasePrice, 88.0);
  // No check reported anything: there is no drop to take.
  ReducePriceItem listed = MakeItem(kLamp, 1.0);
  // The false result leaves listed untouched, so it still holds kLamp.
  EXPECT_FALSE(engine->TakePriceDrop(rows[0].Id, &listed));
  EXPECT_EQ(listed.Url, kLamp);
}

TEST_F(EngineWatch, ThePopUpMovesTheThresholdOfEveryItemOfTheAddressAboveTheShownPrice) {
  // Two items of one address in different cases (threshold 100 at 120, threshold 60 at 70) and one
  // item of another address.
  ReducePriceItem above = MakeItem(kPhone, 120.0, 100.0);
  ReducePriceItem below = MakeItem(u"http://RULES.localhost/phone", 70.0, 60.0);
  ReducePriceItem other = MakeItem(kBook, 120.0, 100.0);
  WatchInFile({above, below, other});
  struct Case {
    const char* name;
    std::u16string url;
    double shown;
    bool saved;
    std::vector<double> bases, currents, previous;
  };
  // Traced: at 100 nothing is strictly below threshold 100. At 80.5 only the first, with threshold
  // 100, moves: base, current and previous all become 80.5. Lamp is not watched. At 50 both phone
  // items (80.5 and 60) move, and book never does.
  const Case cases[] = {
      {"not below any threshold", kPhone, 100.0, false, {100.0, 60.0, 100.0}, {120.0, 70.0, 120.0}, {120.0, 70.0, 120.0}},
      {"below the first only", kPhone, 80.5, true, {80.5, 60.0, 100.0}, {80.5, 70.0, 120.0}, {80.5, 70.0, 120.0}},
      {"an address not watched", kLamp, 1.0, false, {80.5, 60.0, 100.0}, {80.5, 70.0, 120.0}, {80.5, 70.0, 120.0}},
      {"below both", u"HTTP://rules.localhost/PHONE", 50.0, true, {50.0, 50.0, 100.0}, {50.0, 50.0, 120.0},
       {50.0, 50.0, 120.0}},
  };
  for (const Case& c : cases) {
    const std::string before = ReadBytes(home.watchList());
    EXPECT_EQ(engine->MovePriceDropThreshold(c.url.c_str(), c.shown), c.saved) << c.name;
    // Unsaved cases must leave the file byte for byte.
    if (!c.saved) {
      EXPECT_EQ(ReadBytes(home.watchList()), before) << c.name;
    }
    const std::vector<ReducePriceItem> items = ItemsInFile(home.watchList());
    ASSERT_EQ(items.size(), 3u) << c.name;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(items[i].BasePrice, c.bases[i]) << c.name << " item " << i;
      EXPECT_EQ(items[i].CurrentPrice, c.currents[i]) << c.name << " item " << i;
      EXPECT_EQ(items[i].PreviousPrice, c.previous[i]) << c.name << " item " << i;
    }
  }
}

TEST_F(EngineWatch, ANewWatchIsStampedWithTheLocalWallClockTime) {
  // TZ is switched to Shanghai only around the add and restored after it. tzset makes the C
  // library pick up each change.
  const char* zone = getenv("TZ");
  const std::string saved = zone ? zone : "";
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  clock.Set(1796846400);  // 2026-12-09 20:00:00 UTC, 04:00 the next day in Shanghai
  ReducePriceItem record = MakeItem(kPhone, 99.0);
  ASSERT_TRUE(engine->AddWatch(88.0, &record));
  if (zone) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();

  WCHAR date[80] = {};
  // 20:00 UTC plus eight hours is 04:00 on the tenth, so the formatted date is the local day, not
  // the UTC one.
  ASSERT_EQ(FormatWatchDate(date, record.AddedTime), 1);
  EXPECT_EQ(std::u16string(date), u"2026-12-10");
  const std::vector<ReducePriceItem> items = ItemsInFile(home.watchList());
  ASSERT_EQ(items.size(), 1u);
  // The file holds exactly the stamp the record was given.
  EXPECT_EQ(items[0].AddedTime.dwLowDateTime, record.AddedTime.dwLowDateTime);
  EXPECT_EQ(items[0].AddedTime.dwHighDateTime, record.AddedTime.dwHighDateTime);
  SYSTEMTIME local{};
  // The stamp is local wall-clock time: hour 4, not the UTC hour 20.
  ASSERT_TRUE(FileTimeToSystemTime(&record.AddedTime, &local));
  EXPECT_EQ(local.wHour, 4);
}

TEST_F(EngineWatch, TheTrayProgramIsToldOfEverySaveAndOfNothingElse) {
  std::vector<std::string> environment;
  // The peer gets this process's environment, so it sees the same XDG_CONFIG_HOME the fixture set
  // and the same watch list.
  for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
  const std::string log = (home.dir() / "tray_peer").string();
  auto peer = quorla_desktop::ChildProcess::Launch(
      {{std::string(QUORLA_ENGINE_TEST_DIR) + "/tray_peer", "--no-mutex"}, environment, "", log, {}});
  ASSERT_NE(peer, nullptr);
  auto lines = [&] {
    std::vector<std::string> out;
    std::istringstream in(peer->Output());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  // The peer must print its first line before any change, so that no save happens before it
  // listens.
  ASSERT_TRUE(quorla_desktop::WaitUntil([&] { return !lines().empty(); }, 20s));

  // Traced: the add saves (1). Removing unwatched book saves nothing. Shown 90 is not below
  // threshold 88, so nothing is saved. Shown 80 is below it and saves (2). Removing phone saves
  // (3). That gives ready and then three watchlist lines.
  ASSERT_TRUE(Add(kPhone, 99.0, 88.0));
  EXPECT_FALSE(engine->RemoveWatch(kBook.c_str()));
  EXPECT_FALSE(engine->MovePriceDropThreshold(kPhone.c_str(), 90.0));
  EXPECT_TRUE(engine->MovePriceDropThreshold(kPhone.c_str(), 80.0));
  EXPECT_TRUE(engine->RemoveWatch(kPhone.c_str()));
  const std::vector<std::string> expected = {"ready", "watchlist", "watchlist", "watchlist"};
  EXPECT_TRUE(quorla_desktop::WaitUntil([&] { return lines().size() >= expected.size(); }, 20s));
  std::this_thread::sleep_for(300ms);  // nothing more comes
  EXPECT_EQ(lines(), expected);
}

}  // namespace
}  // namespace engine_test
