#pragma once
// What the main window and the check worker share, and the operations on it
// that either side performs.
//
// Lifetime: the worker is never stopped; it runs until the process is
// terminated. So the context (with its queue and locks) must stay where it
// is, untouched, until then: the program keeps it in storage that is never
// freed. Its destructor exists for tests, which end their worker first.
//
// Locks: the program lock and the notice queue's lock are never held
// together; the watch-list manager's own lock comes after either.
// - The program lock guards the watch list's live records against each
//   other's threads: the worker holds it while it copies the records a check
//   reported, while it moves their thresholds and while it reloads the list;
//   the main thread holds it around a shown item's removal and every save.
//   It also guards the worker's manager reference, the list's file identity
//   and the unsaved flag.
//
// The watch-list file is shared with every browser window, so each change
// the program makes (a shown item's removal, a reported item's threshold)
// reads the file again, applies itself by address and saves at once, as the
// browser's changes do; the save at the end is left with what could not be
// saved then.
// - The notice queue's lock also guards the callback pointer: the worker
//   reads it and calls it under that lock, so clearing it under that lock
//   (at exit) means no call comes afterwards.
// The reload flags are taken and cleared with one atomic exchange.
#include <functional>

#include "notice_queue.h"
#include "price_watch_clock.h"
#include "scoped_lock.h"
#include "shopping/reduce_price_mgr.h"
#include "shopping/watch_list_identity.h"
#include "vxshared/watch_list_changes.h"
#include "win/types.h"

struct IEngineCallBack;

struct PriceWatchContext {
  explicit PriceWatchContext(IPriceWatchClock& clock = SystemPriceWatchClock()) : clock(clock) {}
  ~PriceWatchContext();
  PriceWatchContext(const PriceWatchContext&) = delete;
  PriceWatchContext& operator=(const PriceWatchContext&) = delete;

  HANDLE thread = nullptr;             // the worker; stored before it runs
  IReducePriceMgr* manager = nullptr;  // the worker's reference (program lock)
  IEngineCallBack* callback = nullptr;  // the main window (notice queue's lock)
  LONG reloadInterval = 0;             // WM_PRICE_SETTINGS_CHANGED came
  LONG reloadList = 0;                 // WM_WATCHLIST_CHANGED came
  NoticeQueue notices;
  CriticalSection programLock;
  WatchListIdentity listIdentity;      // the file the list was read from or saved to (program lock)
  bool unsaved = false;                // the list holds a change the file lacks (program lock)
  IPriceWatchClock& clock;
};

// The message handlers' part: only flags, which the worker reads at its next wake.
void RequestIntervalReload(PriceWatchContext& context);
void RequestListReload(PriceWatchContext& context);

// Sets (or, with null, clears) the main window's callback under the queue's lock.
void SetEngineCallBack(PriceWatchContext& context, IEngineCallBack* callback);

// Creates "Vendrix.CReducePriceMgr" into *out under the program lock. The
// first creation in a process loads the file, so the file's identity is
// taken before it, unless one was taken already. False when it fails.
bool CreateWatchListManager(PriceWatchContext& context, IReducePriceMgr** out);
// The worker's reference, created when it has none yet; null on failure.
// Worker thread only.
IReducePriceMgr* EnsureWorkerManager(PriceWatchContext& context);
// Reads the file again into the worker's manager, taking its identity
// first. Worker thread only.
void ReloadWatchList(PriceWatchContext& context);
// One change of the list, under the program lock: the file is read again
// (its identity taken first), change applies itself by address and the list
// is saved when it changed something. The identity and the unsaved flag
// follow: the list now stands for the file saved, or the file read.
WatchListChange ChangeProgramWatchList(PriceWatchContext& context, IReducePriceMgr* manager,
                                       const std::function<bool(IReducePriceMgr&)>& change);
// A shown item leaves the list: every item with its address is removed and
// the file saved at once.
void RemoveWatchedUrl(PriceWatchContext& context, IReducePriceMgr* manager, LPCWSTR url);
// At the end: saves through the worker's reference when the list holds a
// change that could not be saved when it was made, unless someone else
// saved the file since the list was read or saved (or a reload of it is
// pending): the newer file wins, as the reload would have made it win. A
// program that changed nothing writes nothing. True when saved.
bool SaveWatchList(PriceWatchContext& context);

// Starts the check worker unless one was started: created suspended, its
// handle stored, then resumed. False when the thread cannot be made.
bool StartPriceWatch(PriceWatchContext& context);

// The main window's part of the end: no notice reaches it any more, then the
// list is saved. The worker, its manager reference, the queue and the locks
// stay as they are: the worker may be in the middle of a check and goes on
// until the process is terminated.
void ReleasePriceWatchContext(PriceWatchContext& context);
