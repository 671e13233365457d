#include "price_watch_worker.h"

#include <cstring>
#include <memory>
#include <new>

#include "check_schedule.h"
#include "engine_callback.h"
#include "kernel/binary_buffer.h"
#include "vxshared/tray_config.h"
#include "win/com.h"
#include "win/heap.h"
#include "win/interlocked.h"
#include "win/waits.h"

namespace {

constexpr DWORD kWakeMilliseconds = 60000;

bool HasCallBack(PriceWatchContext& context) {
  ScopedLock lock(context.notices.Lock());
  return context.callback != nullptr;
}

}  // namespace

DWORD PriceWatchThreadProc(LPVOID parameter) {
  CoInitialize(nullptr);
  PriceWatchLoop(static_cast<PriceWatchContext*>(parameter));
  CoUninitialize();
  return 0;
}

DWORD PriceWatchLoop(PriceWatchContext* context) {
  if (!context || !context->thread) return 0;
  EnsureWorkerManager(*context);  // a failure is tried again at the check
  CTrayConfig config;
  config.InitConfigPath();
  DWORD interval = config.ReadCheckTimeLong();
  DWORD last = static_cast<DWORD>(config.ReadLastCheckTime());
  IPriceWatchClock& clock = context->clock;
  while (clock.Wait(context->thread, kWakeMilliseconds) != WAIT_OBJECT_0) {
    if (InterlockedExchange(&context->reloadList, 0)) ReloadWatchList(*context);
    if (InterlockedExchange(&context->reloadInterval, 0)) interval = config.ReadCheckTimeLong();
    if (!IsCheckDue(clock.Now(), last, interval)) continue;
    RunPriceCheck(context);
    HeapCompact(GetProcessHeap(), 0);  // the check's pages and parses go back to the system
    // Only the low 32 bits are kept, as the interval test reads them.
    config.WriteLastCheckTime(static_cast<DWORD>(clock.Now()));
    last = static_cast<DWORD>(clock.Now());
  }
  return 0;
}

int RunPriceCheck(PriceWatchContext* context) {
  if (!HasCallBack(*context)) return 0;
  IReducePriceMgr* manager = EnsureWorkerManager(*context);
  if (!manager) return 0;
  IBinaryBuffer* dropped = nullptr;
  const HRESULT checked = manager->CheckPrices(&dropped);  // may take minutes
  if (FAILED(checked) || !dropped) {
    if (dropped) dropped->Release();
    return 0;
  }
  const unsigned count = dropped->GetSize() / sizeof(DWORD);
  const char* bytes = dropped->GetBuffer();
  std::vector<DWORD> ids;
  for (unsigned i = 0; bytes && i < count; ++i) {
    DWORD id;
    std::memcpy(&id, bytes + i * sizeof(DWORD), sizeof id);
    ids.push_back(id);
  }
  dropped->Release();
  HandOverPriceDrops(*context, manager, ids);
  return 1;
}

int HandOverPriceDrops(PriceWatchContext& context, IReducePriceMgr* manager, const std::vector<DWORD>& ids) {
  // Copies first: reading the file again renumbers the list, and only the
  // listed records hold the prices the check found.
  std::vector<std::unique_ptr<ReducePriceItem>> copies;
  {
    ScopedLock lock(context.programLock);
    for (DWORD id : ids) {
      ReducePriceItem* live = nullptr;
      if (FAILED(manager->GetItem(id, &live)) || !live) continue;
      std::unique_ptr<ReducePriceItem> copy(new (std::nothrow) ReducePriceItem);
      if (!copy) continue;
      InitReducePriceItem(copy.get());
      std::memcpy(static_cast<void*>(copy.get()), live, sizeof *copy);
      copies.push_back(std::move(copy));
    }
  }
  if (copies.empty() || !HasCallBack(context)) return 0;
  // The next check reports an item only when it falls further, in every
  // program that reads the file.
  ChangeProgramWatchList(context, manager, [&](IReducePriceMgr& list) {
    bool moved = false;
    for (const auto& copy : copies)
      moved |= LowerThresholdsWithUrl(list, copy->Url, copy->CurrentPrice, PreviousPrice::kStays);
    return moved;
  });
  int handed = 0;
  ScopedLock lock(context.notices.Lock());
  for (auto& copy : copies) {
    if (!context.callback) break;  // the window went meanwhile: the copies are freed
    context.callback->OnEngineEvent(ENGINE_EVENT_PRICE_DROP, copy.release(), 0, 0);
    ++handed;
  }
  return handed;
}
