// The watch-list file format: what the reader accepts, and a writer that
// replaces the file whole or not at all.
#include "test_support.h"
#include "watch_list_file.h"

namespace {

using namespace shopping_test;

// Record i, counting from 0, gets price 10.0 + i and Id 100 + i. A reader that keys records from 1
// must therefore give key k the price 9.0 + k and the Id 99 + k; the tests below check both.
std::vector<ReducePriceItem> Items(int n) {
  std::vector<ReducePriceItem> items;
  for (int i = 0; i < n; ++i) {
    std::u16string url = u"http://item.jd.com/" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".html";
    items.push_back(MakeItem(url.c_str(), 10.0 + i));
    items.back().Id = 100 + i;
  }
  return items;
}

// Each case gives the bytes, how many records the reader must return and whether it must report
// every byte as taken. A wrong header yields nothing. Surplus or missing bytes after a valid
// header still yield the whole records found, but never "whole". For example, a count of 1,000,000
// over three records gives 3 records, not whole.
TEST(WatchListFile, ReaderTakesExactlyTheWholeRecords) {
  const auto three = Items(3);
  const std::string full = WatchListBytes(1, 3, three);
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t records;
    bool whole;  // every byte taken
  } cases[] = {
      {"well formed", full, 3, true},
      {"empty", "", 0, false},
      {"short header", full.substr(0, 7), 0, false},
      {"an empty list's header", WatchListBytes(1, 0, {}), 0, true},
      {"header only, counting three", full.substr(0, 8), 0, false},
      {"version 2", WatchListBytes(2, 3, three), 0, false},
      {"version 0", WatchListBytes(0, 3, three), 0, false},
      {"count 0 before records", WatchListBytes(1, 0, three), 0, false},
      {"negative count", WatchListBytes(1, -1, three), 0, false},
      {"count larger than the records", WatchListBytes(1, 1000000, three), 3, false},
      {"last record cut short", full.substr(0, full.size() - 1), 2, false},
      {"count smaller than the records", WatchListBytes(1, 2, three), 2, false},
      {"foreign bytes", std::string(20000, '\x7f'), 0, false},
  };
  for (const Case& c : cases) {
    // The flag starts as the opposite of the expected answer, so a case passes only if the reader
    // writes the flag itself.
    bool whole = !c.whole;
    WatchListRecords records =
        ReadWatchListBytes(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size(), &whole);
    ASSERT_EQ(records.size(), c.records) << c.name;
    EXPECT_EQ(whole, c.whole) << c.name;
    DWORD position = 1;
    // Keys must run 1, 2, 3 in order. For example, key 3 holds the third record, with price 10.0 +
    // 2 = 9.0 + 3 = 12.0.
    for (const auto& [key, item] : records) {
      EXPECT_EQ(key, position) << c.name;
      EXPECT_EQ(item.CurrentPrice, 9.0 + position) << c.name;
      ++position;
    }
  }
}

TEST(WatchListFile, ReaderEndsEveryTextField) {
  ReducePriceItem crafted;
  // Filling with 'A' makes every char16_t 0x4141 and leaves no zero in any text field. The finite
  // lengths below can only come from a reader that writes its own terminator into each field.
  std::memset(&crafted, 'A', sizeof crafted);  // no terminator anywhere
  std::string bytes = WatchListBytes(1, 1, {crafted});
  WatchListRecords records = ReadWatchListBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
  ASSERT_EQ(records.size(), 1u);
  const ReducePriceItem& item = records.begin()->second;
  EXPECT_EQ(std::char_traits<char16_t>::length(item.Title), 259u);
  EXPECT_EQ(std::char_traits<char16_t>::length(item.Text2), 259u);
  EXPECT_EQ(std::char_traits<char16_t>::length(item.Url), 2083u);
  EXPECT_EQ(std::char_traits<char16_t>::length(item.SiteName), 49u);
}

TEST(WatchListFile, WriterProducesHeaderAndRecordsInOrder) {
  TempConfigHome home;
  fs::path path = home.dir() / "list.fg";
  auto items = Items(3);
  ASSERT_TRUE(WriteWatchListFile(path.u16string(), items));
  std::string bytes = ReadBytes(path);
  // The writer's output must be byte for byte a version 1 header with count 3, followed by the
  // records as stored in memory.
  EXPECT_EQ(bytes, WatchListBytes(1, 3, items));
  // Nothing is left beside it but the writers' lock file.
  EXPECT_EQ(FileNames(home.dir()), (std::set<std::string>{"list.fg", "list.fg.lock"}));
  WatchListFileRead read = ReadWatchListFile(path.u16string());
  EXPECT_TRUE(read.whole);
  const WatchListRecords& back = read.records;
  ASSERT_EQ(back.size(), 3u);
  // Keys 1 and 3 map to the first and last records written, whose Ids are 100 and 102.
  EXPECT_EQ(back.at(1).Id, 100u);
  EXPECT_EQ(back.at(3).Id, 102u);
}

TEST(WatchListFile, FailedOrShortWritesLeaveThePreviousFile) {
  TempConfigHome home;
  fs::path path = home.dir() / "list.fg";
  WriteBytes(path, "previous");
  // A directory where the writer's new file would go.
  fs::create_directory(path.string() + ".tmp");
  EXPECT_FALSE(WriteWatchListFile(path.u16string(), Items(2)));
  EXPECT_EQ(ReadBytes(path), "previous");
  EXPECT_FALSE(WriteWatchListFile(u"", Items(1)));
  // A save does not create a missing parent folder; it fails instead.
  EXPECT_FALSE(WriteWatchListFile((home.dir() / "missing" / "list.fg").u16string(), Items(1)));
  // The blocking folder is removed so that the size-limit checks below fail only because of the
  // limit.
  fs::remove(path.string() + ".tmp");

  // Files may not grow past 12 kB: the third record cannot be written whole.
  FileSizeLimit limit(12000);
  // Two records take 10,760 bytes, so one record is 5,376 bytes. Three records would need 8 + 3 ×
  // 5,376 = 16,136 bytes, which passes the 12,000-byte limit mid-write.
  EXPECT_FALSE(WriteWatchListFile(path.u16string(), Items(3)));
  EXPECT_EQ(ReadBytes(path), "previous");
  // After the failed write, no temporary file remains beside the list.
  EXPECT_EQ(FileNames(home.dir()), (std::set<std::string>{"list.fg", "list.fg.lock"}));
  EXPECT_TRUE(WriteWatchListFile(path.u16string(), Items(2)));  // 10,760 bytes fit
  EXPECT_EQ(ReadBytes(path).size(), 8 + 2 * sizeof(ReducePriceItem));
}

TEST(WatchListFile, DeletingTakesTheWritersLock) {
  TempConfigHome home;
  fs::path path = home.dir() / "list.fg";
  ASSERT_TRUE(WriteWatchListFile(path.u16string(), Items(1)));
  EXPECT_TRUE(DeleteWatchListFile(path.u16string()));
  EXPECT_FALSE(fs::exists(path));
  // Deleting a list that does not exist counts as success. Only an empty path fails.
  EXPECT_TRUE(DeleteWatchListFile(path.u16string())) << "no file is no failure";
  EXPECT_FALSE(DeleteWatchListFile(u""));
}

// A missing path or missing file counts as read whole, since there is nothing to lose. A folder or
// an unreadable file counts as not whole and returns no records. Root can read a file despite
// empty permissions, so that case expects "whole" only when running as root.
TEST(WatchListFile, ReaderOfMissingOrUnreadableFiles) {
  TempConfigHome home;
  const fs::path none = home.dir() / "none.fg";
  const fs::path locked = home.dir() / "locked.fg";
  WriteBytes(locked, WatchListBytes(1, 1, Items(1)));
  fs::permissions(locked, fs::perms::none);
  struct Case {
    const char* name;
    std::u16string path;
    bool whole;
  } cases[] = {
      {"no path", u"", true},
      {"no file", none.u16string(), true},
      {"a folder", home.dir().u16string(), false},
      {"a file this user may not read", locked.u16string(), geteuid() == 0},
  };
  for (const Case& c : cases) {
    const WatchListFileRead read = ReadWatchListFile(c.path);
    EXPECT_EQ(read.whole, c.whole) << c.name;
    if (!c.whole) {
      EXPECT_TRUE(read.records.empty()) << c.name;
    }
  }
}

// A file not read whole is moved aside, under a free name, by the save that
// would replace or delete it, when it is still the file that was read.
TEST(WatchListFile, TheSaveMovesAsideTheFileThatWasNotReadWhole) {
  const SYSTEMTIME noon = {2025, 12, 2, 9, 14, 5, 7, 0};
  const std::u16string list = u"/home/u/.config/vxbrowser/reduceprice.fg";
  // The name is the list's path plus ".unreadable-" and the local time as year, month, day, hour,
  // minute and second, each at fixed width. Day of week and milliseconds are left out. Attempts
  // after the first add "-n".
  EXPECT_EQ(UnreadableFileName(list, noon, 1), list + u".unreadable-20251209140507");
  EXPECT_EQ(UnreadableFileName(list, noon, 3), list + u".unreadable-20251209140507-3");

  struct Case {
    const char* name;
    bool deleting;        // an empty list's save
    bool replacedSince;   // another program saved its own file meanwhile
    int namesTaken;       // set-aside names already used
  } cases[] = {
      {"a write", false, false, 0},
      {"a delete", true, false, 0},
      {"a write, the name taken twice", false, false, 2},
      {"a write over a file saved since", false, true, 0},
      {"a delete of a file saved since", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempConfigHome home;
    const fs::path path = home.dir() / "list.fg";
    // A version 2 header makes the read not whole while the file is present. read.unread then
    // records which file that was.
    const std::string damaged = WatchListBytes(2, 2, Items(2));
    WriteBytes(path, damaged);
    const WatchListFileRead read = ReadWatchListFile(path.u16string());
    ASSERT_FALSE(read.whole);
    ASSERT_EQ(read.unread.state, WatchListIdentity::kPresent);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Names of files already moved aside (the clock may turn a second
    // between here and the save: take the next second's too).
    for (int attempt = 1; attempt <= c.namesTaken; ++attempt) {
      // Names are taken for this second and the next. Each time is moved to FILETIME, whose unit
      // is 100 ns, so one second is 10,000,000 units. The save must skip all 2 × namesTaken names.
      for (int second = 0; second < 2; ++second) {
        FILETIME time{};
        SystemTimeToFileTime(&now, &time);
        const ULONGLONG later =
            ((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime) + second * 10000000ull;
        time.dwLowDateTime = static_cast<DWORD>(later);
        time.dwHighDateTime = static_cast<DWORD>(later >> 32);
        SYSTEMTIME at{};
        FileTimeToSystemTime(&time, &at);
        WriteBytes(fs::path(UnreadableFileName(path.u16string(), at, attempt)), "older");
      }
    }
    const std::string savedSince = WatchListBytes(1, 1, Items(1));
    // The rename puts a different file at the path. The identity in read.unread then no longer
    // matches, so the save must replace or delete this file without moving it aside.
    if (c.replacedSince) {
      WriteBytes(path.string() + ".new", savedSince);
      fs::rename(path.string() + ".new", path);
    }

    const auto one = Items(1);
    // Passing the identity of the unread file lets the save move that file aside before replacing
    // or deleting it.
    const bool saved = c.deleting ? DeleteWatchListFile(path.u16string(), &read.unread)
                                  : WriteWatchListFile(path.u16string(), one, &read.unread);
    ASSERT_TRUE(saved);
    if (c.deleting) {
      EXPECT_FALSE(fs::exists(path));
    } else {
      EXPECT_EQ(ReadBytes(path), WatchListBytes(1, 1, one));
    }
    int holdingTheDamagedBytes = 0, older = 0;
    for (const fs::path& aside : SetAsideBeside(path)) {
      holdingTheDamagedBytes += ReadBytes(aside) == damaged;
      older += ReadBytes(aside) == "older";
    }
    EXPECT_EQ(holdingTheDamagedBytes, c.replacedSince ? 0 : 1) << "moved aside byte for byte, once";
    EXPECT_EQ(older, 2 * c.namesTaken) << "no earlier one overwritten";
    EXPECT_EQ(SetAsideBeside(path).size(), static_cast<std::size_t>(2 * c.namesTaken + (c.replacedSince ? 0 : 1)));
  }
}

TEST(WatchListFile, AFileThatCannotBeMovedAsideIsNeitherReplacedNorDeleted) {
  TempConfigHome home;
  // A name that takes ".tmp" but not ".unreadable-..." (255 bytes at most).
  const fs::path path = home.dir() / (std::string(240, 'w') + ".fg");
  const std::string damaged = WatchListBytes(2, 1, Items(1));
  WriteBytes(path, damaged);
  const WatchListFileRead read = ReadWatchListFile(path.u16string());
  ASSERT_FALSE(read.whole);
  EXPECT_FALSE(WriteWatchListFile(path.u16string(), Items(2), &read.unread));
  EXPECT_EQ(ReadBytes(path), damaged);
  EXPECT_FALSE(DeleteWatchListFile(path.u16string(), &read.unread));
  EXPECT_EQ(ReadBytes(path), damaged);
  // Without the unread identity, no move aside is attempted, so the same name saves normally.
  EXPECT_TRUE(WriteWatchListFile(path.u16string(), Items(2))) << "the name itself is fine";
}

TEST(WatchListFile, AFolderInTheFilesPlaceIsMovedAsideWhole) {
  TempConfigHome home;
  const fs::path path = home.dir() / "list.fg";
  const DamagedWatchList folder = {"a folder", "", true, {}};
  PlaceDamaged(path, folder);
  const WatchListFileRead read = ReadWatchListFile(path.u16string());
  ASSERT_FALSE(read.whole);
  // A folder has no identity the reader could record, so the state is kUnknown. The save below
  // must still move the folder aside with its contents.
  EXPECT_EQ(read.unread.state, WatchListIdentity::kUnknown);
  // Without the unread identity, the save does not clear the folder and fails against it.
  EXPECT_FALSE(WriteWatchListFile(path.u16string(), Items(1))) << "without it, the folder is in the way";
  EXPECT_TRUE(IsDamaged(path, folder));
  const auto one = Items(1);
  ASSERT_TRUE(WriteWatchListFile(path.u16string(), one, &read.unread));
  EXPECT_EQ(ReadBytes(path), WatchListBytes(1, 1, one));
  const std::vector<fs::path> aside = SetAsideBeside(path);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(IsDamaged(aside[0], folder));
}

}  // namespace
