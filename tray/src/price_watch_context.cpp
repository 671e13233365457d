/*
 * Holds the state that the main thread and the check worker share. Drops queue under the notice
 * lock, reload requests are interlocked flags, and the worker's manager, the file identity and the
 * unsaved mark change only under programLock. A save goes through only while the file on disk
 * still has the identity last read or written, so a file changed elsewhere is not overwritten.
 */
#include "price_watch_context.h"

#include "engine_callback.h"
#include "framework/module_loader.h"
#include "price_watch_worker.h"
#include "shopping/watch_list_path.h"
#include "win/handles.h"
#include "win/interlocked.h"
#include "win/threads.h"

PriceWatchContext::~PriceWatchContext() {
  Notice notice;
  while (notices.Take(notice)) delete static_cast<ReducePriceItem*>(notice.item);
}

void RequestIntervalReload(PriceWatchContext& context) { InterlockedExchange(&context.reloadInterval, 1); }

void RequestListReload(PriceWatchContext& context) { InterlockedExchange(&context.reloadList, 1); }

void SetEngineCallBack(PriceWatchContext& context, IEngineCallBack* callback) {
  ScopedLock lock(context.notices.Lock());
  context.callback = callback;
}

bool CreateWatchListManager(PriceWatchContext& context, IReducePriceMgr** out) {
  if (!out) return false;
  *out = nullptr;
  ScopedLock lock(context.programLock);
  // The identity is read before the object is created, because creating it reads the file the
  // first time in a process; only the first creator records it.
  const WatchListIdentity before = ReadWatchListIdentity(WatchListPath());
  if (FAILED(CreateObject<IReducePriceMgr>(u"Vendrix.CReducePriceMgr", out)) || !*out) {
    *out = nullptr;
    return false;
  }
  if (context.listIdentity.state == WatchListIdentity::kUnknown) context.listIdentity = before;
  return true;
}

IReducePriceMgr* EnsureWorkerManager(PriceWatchContext& context) {
  if (!context.manager) CreateWatchListManager(context, &context.manager);
  return context.manager;
}

void ReloadWatchList(PriceWatchContext& context) {
  ScopedLock lock(context.programLock);
  if (!context.manager) return;
  context.listIdentity = ReadWatchListIdentity(WatchListPath());
  context.manager->Load();
  context.unsaved = false;
}

WatchListChange ChangeProgramWatchList(PriceWatchContext& context, IReducePriceMgr* manager,
                                       const std::function<bool(IReducePriceMgr&)>& change) {
  if (!manager) return WatchListChange::kNothingToChange;
  ScopedLock lock(context.programLock);
  const std::u16string path = WatchListPath();
  const WatchListIdentity read = ReadWatchListIdentity(path);
  const WatchListChange result = ChangeWatchList(manager, change);
  // After a save, the file is read again for its new identity. Otherwise the identity from before
  // the change stays, so a later SaveWatchList still finds the file unchanged and can write the
  // pending change.
  context.listIdentity = result == WatchListChange::kSaved ? ReadWatchListIdentity(path) : read;
  context.unsaved = result == WatchListChange::kNotSaved;
  return result;
}

void RemoveWatchedUrl(PriceWatchContext& context, IReducePriceMgr* manager, LPCWSTR url) {
  ChangeProgramWatchList(context, manager, [&](IReducePriceMgr& list) { return RemoveWatchesWithUrl(list, url); });
}

bool SaveWatchList(PriceWatchContext& context) {
  ScopedLock lock(context.programLock);
  if (!context.manager) return false;  // the worker never took its reference
  if (!context.unsaved) return false;  // the file holds every change
  // A pending list reload means the file holds changes made elsewhere, and saving now would
  // overwrite them; the save waits for ReloadWatchList, which clears unsaved.
  if (InterlockedCompareExchange(&context.reloadList, 0, 0) != 0) return false;
  const std::u16string path = WatchListPath();
  if (!ReadWatchListIdentity(path).SameAs(context.listIdentity)) return false;
  if (FAILED(context.manager->Save())) return false;
  context.listIdentity = ReadWatchListIdentity(path);
  context.unsaved = false;
  return true;
}

bool StartPriceWatch(PriceWatchContext& context) {
  if (context.thread) return true;
  // The thread is created suspended so that its handle is stored before it runs; a second call
  // finds the handle and starts nothing.
  HANDLE thread = CreateThread(nullptr, 0, PriceWatchThreadProc, &context, CREATE_SUSPENDED, nullptr);
  if (!thread) return false;
  context.thread = thread;
  ResumeThread(thread);
  return true;
}

void ReleasePriceWatchContext(PriceWatchContext& context) {
  // The callback is cleared first, under the queue lock, so no new drop is queued once the save
  // begins.
  SetEngineCallBack(context, nullptr);
  SaveWatchList(context);
}
