// What the browser's windows change in the watch list. The file is shared
// with the tray program and other browser windows, so each change re-reads
// it, applies itself to what it read, and saves only when it changed
// something; items are found by address, since identifiers change with
// every re-read.
#include "price_watch_engine_core.h"
#include "shopping/reduce_price_mgr.h"
#include "vxshared/tray_program.h"
#include "vxshared/watch_list_changes.h"
#include "win/messages.h"
#include "win/time.h"
#include "win/window_objects.h"

namespace {

std::vector<DWORD> AllIds(IReducePriceMgr* manager) {
  std::vector<DWORD> ids(manager->GetCount());
  DWORD got = 0;
  if (ids.empty() || FAILED(manager->GetIds(ids.data(), static_cast<DWORD>(ids.size()), &got))) return {};
  ids.resize(got);
  return ids;
}

// The local wall-clock time of a moment, as the list stores it (never UTC:
// both pop-ups print its date as it stands).
FILETIME LocalWallClock(FILETIME utc) {
  FILETIME local{};
  return ::FileTimeToLocalFileTime(&utc, &local) ? local : utc;
}

// A saved change is told to the tray program, which reads the file again.
bool Announced(WatchListChange change) {
  if (change != WatchListChange::kSaved) return false;
  if (HWND tray = ::FindWindowW(kTrayWindowClass, nullptr)) ::PostMessageW(tray, WM_WATCHLIST_CHANGED, 0, 0);
  return true;
}

}  // namespace

bool PriceWatchEngine::AddWatch(double wishedPrice, ReducePriceItem* record) {
  if (!m_manager || !record) return false;
  record->AddedTime = LocalWallClock(m_clock.UtcNow());
  EngineLockHold hold(m_watchLock);
  return Announced(ChangeWatchList(m_manager, [&](IReducePriceMgr& list) {
    // The address watched again replaces what was watched before.
    RemoveWatchesWithUrl(list, record->Url);
    const DWORD id = list.AddItem(record);
    list.SetBasePrice(id, wishedPrice);
    return true;
  }));
}

bool PriceWatchEngine::RemoveWatch(LPCWSTR url) {
  if (!m_manager || !url) return false;
  EngineLockHold hold(m_watchLock);
  return Announced(
      ChangeWatchList(m_manager, [&](IReducePriceMgr& list) { return RemoveWatchesWithUrl(list, url); }));
}

void PriceWatchEngine::LoadWatchList(std::vector<ReducePriceItem>* rows) {
  if (!rows) return;
  rows->clear();
  if (!m_manager) return;
  EngineLockHold hold(m_watchLock);
  m_manager->Load();
  for (DWORD id : AllIds(m_manager)) {
    ReducePriceItem* item = nullptr;
    if (SUCCEEDED(m_manager->GetItem(id, &item)) && item) rows->push_back(*item);
  }
}

bool PriceWatchEngine::MovePriceDropThreshold(LPCWSTR url, double shownPrice) {
  if (!m_manager || !url) return false;
  EngineLockHold hold(m_watchLock);
  return Announced(ChangeWatchList(m_manager, [&](IReducePriceMgr& list) {
    return LowerThresholdsWithUrl(list, url, shownPrice, PreviousPrice::kBecomesThePrice);
  }));
}

bool PriceWatchEngine::TakePriceDrop(DWORD id, ReducePriceItem* copy) {
  if (!m_manager || !copy) return false;
  EngineLockHold hold(m_watchLock);
  const auto drop = m_drops.find(id);
  if (drop == m_drops.end()) return false;
  // The copy keeps the price the check found, which only this process
  // knows; the item must still be in the file, where another program may
  // have removed it since.
  const ReducePriceItem found = drop->second;
  m_drops.erase(drop);
  m_manager->Load();
  const std::vector<DWORD> stillWatched = WatchIdsWithUrl(*m_manager, found.Url);
  if (stillWatched.empty()) return false;
  *copy = found;
  copy->Id = stillWatched.front();
  return true;
}

DWORD PriceWatchEngine::GetWatchCount() {
  if (!m_manager) return 0;
  EngineLockHold hold(m_watchLock);
  return m_manager->GetCount();
}
