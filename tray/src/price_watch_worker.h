#pragma once
// The check worker: wakes every 60 seconds, reloads the list or the interval
// when the browser asked for it, runs a price check when the interval has
// passed since the last one, and hands every item whose price fell to the
// main window. It runs until the process ends (or its wait reports its own
// thread handle signalled, which only a test's clock does).
#include <vector>

#include "price_watch_context.h"
#include "win/types.h"

// The thread entry: COM for the thread, then the loop. Returns 0.
DWORD PriceWatchThreadProc(LPVOID context);
// Returns 0 when it ends; at once when the context holds no thread handle.
DWORD PriceWatchLoop(PriceWatchContext* context);
// One check: 1 when it ran, 0 when it could not (no callback, no manager,
// a failed check or no price fell).
int RunPriceCheck(PriceWatchContext* context);
// The drops of one check, by the identifiers it reported: copies every
// listed record (with the price the check found), then, in one change of
// the file, moves the threshold of every item with a reported address down
// to its new price (PreviousPrice stays), and hands each copy to the main
// window. When the window has gone (the program is ending) nothing is moved
// or handed over, so the drops are found again at the next start. Returns
// how many were handed over.
int HandOverPriceDrops(PriceWatchContext& context, IReducePriceMgr* manager, const std::vector<DWORD>& ids);
