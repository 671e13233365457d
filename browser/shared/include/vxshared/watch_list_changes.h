#pragma once
// The changes that both programs make to the watch list. Its file is shared
// by the tray program and every browser window, each of which keeps its own
// copy and numbers the items anew at every read; so a change first reads
// the file again, applies itself to what it read, finding items by address
// (without regard to letter case), and saves only when it changed
// something. Identifiers are good only until the next read.
//
// The caller holds whatever guards record pointers of its list (the
// browser's engine lock, the tray program's program lock) around a whole
// change; nothing here waits on anything else.
#include <functional>
#include <vector>

#include "shopping/reduce_price_mgr.h"

enum class WatchListChange {
  kNothingToChange,  // read again; nothing changed, nothing saved
  kSaved,
  kNotSaved,  // changed in memory, but the save failed
};

// Reads the file into the list, lets change apply itself (it says whether
// it changed anything) and saves when it did. kNothingToChange without a
// manager.
WatchListChange ChangeWatchList(IReducePriceMgr* manager, const std::function<bool(IReducePriceMgr&)>& change);

// The identifiers of every item with the address, in ascending order.
std::vector<DWORD> WatchIdsWithUrl(IReducePriceMgr& manager, LPCWSTR url);
// Removes every item with the address; true when there was one.
bool RemoveWatchesWithUrl(IReducePriceMgr& manager, LPCWSTR url);

// What happens to PreviousPrice when a reported price moves a threshold:
// the browser's pop-up makes the shown price the former price too (through
// SetBasePrice), the tray program keeps the price the item had when it was
// watched, which its notices show as the former price.
enum class PreviousPrice { kBecomesThePrice, kStays };
// Every item with the address whose threshold lies above price gets price
// as its CurrentPrice and its threshold, so it is reported again only when
// it falls further; true when one did.
bool LowerThresholdsWithUrl(IReducePriceMgr& manager, LPCWSTR url, double price, PreviousPrice previous);
