/*
 * Keeps the watch list in memory as a map from identifier to record. The list is loaded from the
 * watch-list file on construction, and written back by Save and on destruction when anything has
 * changed. Every read or change of the map takes the list lock. Save copies the list under that
 * lock and writes the copy outside it, and the change counters compare what was copied with what
 * the file now holds. A Load drops the current records and numbers the file's records on from the
 * counter.
 */
#include "reduce_price_mgr.h"

#include <new>

#include "watch_list_file.h"
#include "shopping/watch_list_path.h"
#include "win/strings.h"

CReducePriceMgr::CReducePriceMgr() { Load(); }

CReducePriceMgr::~CReducePriceMgr() {
  bool changed = false;
  {
    CriticalSectionLock lock(m_listLock.get());
    changed = m_changes != m_changesInFile;
  }
  // Nothing changed: nothing to write, and a file that could not be read
  // whole stays as it is.
  if (changed) Save();
}

DWORD CReducePriceMgr::AddItem(ReducePriceItem* item) {
  if (!item) return 0;
  CriticalSectionLock lock(m_listLock.get());
  // The counter is raised before the insert, so a failed insert still uses up its identifier.
  DWORD id = ++m_counter;
  item->Id = id;
  try {
    m_items.insert_or_assign(id, *item);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  NoteChange();
  return id;
}

HRESULT CReducePriceMgr::RemoveItem(DWORD id) {
  CriticalSectionLock lock(m_listLock.get());
  // Removing an absent identifier still succeeds but counts no change, so it cannot cause a save.
  if (m_items.erase(id)) NoteChange();
  return S_OK;
}

DWORD CReducePriceMgr::GetCount() {
  CriticalSectionLock lock(m_listLock.get());
  return static_cast<DWORD>(m_items.size());
}

HRESULT CReducePriceMgr::GetIds(DWORD* ids, DWORD max, DWORD* got) {
  if (!ids) return E_FAIL;
  CriticalSectionLock lock(m_listLock.get());
  DWORD n = 0;
  // Identifiers come in ascending order and stop at max: with five items and max 3, the first
  // three are written and *got is 3.
  for (auto it = m_items.begin(); it != m_items.end() && n < max; ++it) ids[n++] = it->first;
  if (got) *got = n;
  return S_OK;
}

HRESULT CReducePriceMgr::GetItem(DWORD id, ReducePriceItem** out) {
  if (!out) return E_FAIL;
  CriticalSectionLock lock(m_listLock.get());
  auto it = m_items.find(id);
  if (it == m_items.end()) return E_FAIL;
  *out = &it->second;
  return S_OK;
}

HRESULT CReducePriceMgr::SetBasePrice(DWORD id, double price) {
  CriticalSectionLock lock(m_listLock.get());
  auto it = m_items.find(id);
  if (it == m_items.end()) return E_FAIL;
  it->second.BasePrice = price;
  it->second.PreviousPrice = it->second.CurrentPrice;
  NoteChange();
  return S_OK;
}

HRESULT CReducePriceMgr::FindUrl(LPCWSTR url) {
  if (!url) return E_FAIL;
  CriticalSectionLock lock(m_listLock.get());
  for (const auto& [id, item] : m_items) {
    if (StrCmpIW(item.Url, url) == 0) return S_OK;
  }
  return E_FAIL;
}

CReducePriceMgr::SaveSnapshot CReducePriceMgr::Snapshot() {
  CriticalSectionLock lock(m_listLock.get());
  SaveSnapshot snapshot;
  snapshot.records.reserve(m_items.size());
  for (const auto& [id, item] : m_items) snapshot.records.push_back(item);
  snapshot.unreadPending = m_unreadPending;
  snapshot.unread = m_unread;
  snapshot.changes = m_changes;
  snapshot.loads = m_loads;
  return snapshot;
}

HRESULT CReducePriceMgr::Save() {
  std::u16string path = WatchListPath();
  if (path.empty()) return E_FAIL;
  // The save lock is taken before copying, so saves write in the order they copied and an older
  // copy cannot land over a newer one.
  CriticalSectionLock saving(m_saveLock.get());
  SaveSnapshot snapshot;
  try {
    snapshot = Snapshot();
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  const WatchListIdentity* unread = snapshot.unreadPending ? &snapshot.unread : nullptr;
  // An empty list deletes the file instead of writing a header with no records.
  const bool saved = snapshot.records.empty() ? DeleteWatchListFile(path, unread)
                                              : WriteWatchListFile(path, snapshot.records, unread);
  if (!saved) return E_FAIL;
  CriticalSectionLock lock(m_listLock.get());
  // Only the changes in the copy count as stored; a change made while the file was written leaves
  // m_changes ahead, so the destructor still saves.
  m_changesInFile = snapshot.changes;
  // The file not read whole has been moved aside, unless a load since then
  // found another such file.
  if (m_loads == snapshot.loads) m_unreadPending = false;
  return S_OK;
}

HRESULT CReducePriceMgr::Load() {
  WatchListFileRead loaded;
  try {
    loaded = ReadWatchListFile(WatchListPath());
  } catch (const std::bad_alloc&) {
    // Whatever is there was not read: it is kept as a file not read whole.
    loaded = WatchListFileRead{};
    loaded.whole = false;
  }
  CriticalSectionLock lock(m_listLock.get());
  m_items.clear();
  // Move the records' nodes over under their new identifiers; nothing is
  // copied while the list is locked.
  while (!loaded.records.empty()) {
    auto node = loaded.records.extract(loaded.records.begin());
    // Identifiers continue from the counter instead of the file's positions: with the counter at
    // 7, three records become 8, 9 and 10.
    DWORD id = ++m_counter;
    node.key() = id;
    node.mapped().Id = id;
    m_items.insert(std::move(node));
  }
  ++m_loads;
  // The records just read count as stored, so a destructor right after a Load writes nothing.
  m_changesInFile = m_changes;
  m_unreadPending = !loaded.whole;
  m_unread = loaded.unread;
  return S_OK;
}
