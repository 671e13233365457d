#pragma once
// The watch-list file "reduceprice.fg": an int32 version (1), an int32
// count, then count whole ReducePriceItem records, little-endian, no gaps.
// Reading never goes past the end of the data whatever the count says: it
// gives the whole records that are there (at most count of them), or none
// for a missing, short, empty or foreign file, and says whether it took
// every byte. Every text field of a record read is ended with a zero in its
// last unit. Writing replaces the file whole or not at all, and first moves
// aside a file that was not read whole, so that no byte of it is lost. Any
// thread; writers of one path, in any process, take turns.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shopping/reduce_price_item.h"
#include "shopping/watch_list_identity.h"
#include "win/time.h"

// Records keyed by their position in the file (1, 2, 3 ...).
using WatchListRecords = std::map<DWORD, ReducePriceItem>;

// size: the bytes the source holds; read(destination, n) gives the count of
// bytes it copied, less than n only at the end. *whole (when given) says
// whether the source was exactly a header and the records it counts, all
// read: zero length, a short header, another version, a negative count, a
// count larger or smaller than the records there, a record cut short or a
// failed read are not.
WatchListRecords ReadWatchList(std::uint64_t size, const std::function<std::size_t(void*, std::size_t)>& read,
                               bool* whole = nullptr);
WatchListRecords ReadWatchListBytes(const BYTE* data, std::size_t size, bool* whole = nullptr);

// What reading the file found.
struct WatchListFileRead {
  WatchListRecords records;
  // False for a file that exists but was not read whole, whatever stands at
  // the path (a folder, a file that cannot be opened); true for a file read
  // whole, and for no file (or no path) at all.
  bool whole = true;
  // The file not read whole, as it was when it was read (kUnknown when it
  // could not even be opened).
  WatchListIdentity unread;
};
WatchListFileRead ReadWatchListFile(const std::u16string& path);

// The name a file not read whole is moved to, beside it:
// "<path>.unreadable-<local time YYYYMMDDHHMMSS>", with "-2", "-3" ...
// appended when that name is taken.
std::u16string UnreadableFileName(const std::u16string& path, const SYSTEMTIME& localTime, int attempt);

// Writes header and records to "<path>.tmp", flushes it to the disk and
// renames it over path, all under an exclusive lock on "<path>.lock" that
// writers of every process take, so two never share the temporary file.
// With unread (the identity of a file that was read but not whole), the
// file at path, when it is still that one (or either identity is unknown),
// is first renamed to a free UnreadableFileName; it is never overwritten.
// False, with the file at path as it was, when any of it fails. The lock
// file stays; a writer killed half-way leaves at most the one temporary
// file, which the next write reuses.
bool WriteWatchListFile(const std::u16string& path, const std::vector<ReducePriceItem>& records,
                        const WatchListIdentity* unread = nullptr);
// Deletes the file under the same lock, after moving aside an unread file as
// the writer does (so such a file is moved, not deleted). A missing file is
// no failure. False when there is no path or the unread file could not be
// moved; then nothing was deleted.
bool DeleteWatchListFile(const std::u16string& path, const WatchListIdentity* unread = nullptr);
