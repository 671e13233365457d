#include "notice_timer.h"

#include <memory>

#include "engine_callback.h"

bool IsShowablePriceDrop(const ReducePriceItem& copy) {
  // Written so that a NaN on either side fails every comparison and is
  // not shown.
  return copy.CurrentPrice >= 0.0 && copy.PreviousPrice >= 0.0 && copy.CurrentPrice <= copy.PreviousPrice;
}

void NoticeTimer::OnTick(IReducePriceMgr* manager) {
  if (m_showing) return;
  Notice notice;
  if (!m_context.notices.Take(notice)) return;
  if (notice.kind != ENGINE_EVENT_PRICE_DROP || !notice.item) return;
  std::unique_ptr<ReducePriceItem> copy(static_cast<ReducePriceItem*>(notice.item));
  // The item may have been removed since the check (here, or by the
  // browser): then the notice is stale.
  if (!manager || FAILED(manager->FindUrl(copy->Url))) return;
  if (!IsShowablePriceDrop(*copy)) return;
  m_showing = true;
  m_showingFrom = manager;
  m_shown = *copy;
  m_popup.Show(*copy);
  m_showing = false;
  m_showingFrom = nullptr;
  RemoveWatchedUrl(m_context, manager, copy->Url);
}

void NoticeTimer::FinishShownNotice() {
  if (!m_showing) return;
  RemoveWatchedUrl(m_context, m_showingFrom, m_shown.Url);
}
