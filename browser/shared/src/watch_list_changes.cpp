/*
 * Implements the changes declared in the header over an IReducePriceMgr. ChangeWatchList reloads
 * the list before running the change and saves only when the change reports success. The address
 * helpers list every identifier fresh, compare each item's Url case-insensitively with StrCmpIW,
 * and act on every match.
 */
#include "vxshared/watch_list_changes.h"

#include "win/strings.h"

namespace {

// Sizes the buffer from GetCount and trims it to the number GetIds reports; an empty list or a
// failed GetIds gives no identifiers.
std::vector<DWORD> AllIds(IReducePriceMgr& manager) {
  std::vector<DWORD> ids(manager.GetCount());
  DWORD got = 0;
  if (ids.empty() || FAILED(manager.GetIds(ids.data(), static_cast<DWORD>(ids.size()), &got))) return {};
  ids.resize(got);
  return ids;
}

}  // namespace

WatchListChange ChangeWatchList(IReducePriceMgr* manager, const std::function<bool(IReducePriceMgr&)>& change) {
  if (!manager) return WatchListChange::kNothingToChange;
  manager->Load();
  if (!change(*manager)) return WatchListChange::kNothingToChange;
  return SUCCEEDED(manager->Save()) ? WatchListChange::kSaved : WatchListChange::kNotSaved;
}

std::vector<DWORD> WatchIdsWithUrl(IReducePriceMgr& manager, LPCWSTR url) {
  std::vector<DWORD> found;
  if (!url) return found;
  for (DWORD id : AllIds(manager)) {
    ReducePriceItem* item = nullptr;
    if (SUCCEEDED(manager.GetItem(id, &item)) && item && ::StrCmpIW(item->Url, url) == 0) found.push_back(id);
  }
  return found;
}

bool RemoveWatchesWithUrl(IReducePriceMgr& manager, LPCWSTR url) {
  const std::vector<DWORD> ids = WatchIdsWithUrl(manager, url);
  for (DWORD id : ids) manager.RemoveItem(id);
  return !ids.empty();
}

bool LowerThresholdsWithUrl(IReducePriceMgr& manager, LPCWSTR url, double price, PreviousPrice previous) {
  bool lowered = false;
  for (DWORD id : WatchIdsWithUrl(manager, url)) {
    ReducePriceItem* item = nullptr;
    // Only thresholds strictly above the reported price move: with BasePrice 6500, a price of 5999
    // lowers it, while 6500 or 6999 leaves the item alone.
    if (FAILED(manager.GetItem(id, &item)) || !item || !(item->BasePrice > price)) continue;
    // The file holds the price before the fall: the item now stands at the
    // reported one.
    item->CurrentPrice = price;
    // The pop-up's way goes through the manager's SetBasePrice; the other way writes BasePrice
    // alone and leaves PreviousPrice as it was.
    if (previous == PreviousPrice::kBecomesThePrice) {
      manager.SetBasePrice(id, price);
    } else {
      item->BasePrice = price;
    }
    lowered = true;
  }
  return lowered;
}
