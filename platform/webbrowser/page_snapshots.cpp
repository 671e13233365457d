#include "page_snapshots.h"

#include <QTimer>

#include "live_document.h"

namespace quorla {

PageSnapshots::PageSnapshots(std::unique_ptr<SnapshotSource> source, std::function<void(std::uint64_t)> kept,
                             int answerWaitMs)
    : source_(std::move(source)), kept_(std::move(kept)), answerWaitMs_(answerWaitMs) {}

PageSnapshots::~PageSnapshots() {
  *alive_ = false;
  if (latest_) latest_->Release();
}

IDispatch* PageSnapshots::Latest() const {
  if (!latest_) return nullptr;
  latest_->AddRef();
  return latest_;
}

void PageSnapshots::Request() {
  if (pending_) {
    again_ = true;
    return;
  }
  Start();
}

void PageSnapshots::Start() {
  if (!source_ || !source_->Exists()) return;
  again_ = false;
  const std::uint64_t serial = ++started_;
  const std::uint64_t commit = commits_;
  pending_ = serial;
  std::weak_ptr<bool> alive = alive_;
  QTimer::singleShot(answerWaitMs_, [this, alive, serial] {
    if (!alive.expired() && *alive.lock()) WaitedTooLong(serial);
  });
  source_->AskMarkup([this, alive, serial, commit](const QString& markup) {
    if (alive.expired() || !*alive.lock()) return;
    Arrived(serial, commit, markup);
  });
}

void PageSnapshots::WaitedTooLong(std::uint64_t serial) {
  if (pending_ != serial) return;
  // The engine may never answer; what was asked for after it is asked anew.
  pending_ = 0;
  if (again_) Start();
}

void PageSnapshots::Arrived(std::uint64_t serial, std::uint64_t commit, const QString& markup) {
  const bool waited = serial == pending_;
  if (waited) pending_ = 0;
  // A late answer still counts for the page shown, unless a newer one came.
  const bool current = commit == commits_ && source_->Exists() && serial > latestSerial_;
  if (current) {
    // The engine tells no title that stayed as it was; it holds the page's.
    *title_ = source_->Title();
    LiveDocument* document = LiveDocument::FromMarkup(markup, source_->Address(), title_);
    if (document) {
      if (latest_) latest_->Release();
      latest_ = document;
      latestSerial_ = serial;
    }
  }
  if (waited && again_) Start();
  if (current) {
    // The listener may end the control, and this keeper with it.
    auto kept = kept_;
    kept(serial);
  }
}

void PageSnapshots::GiveUp() {
  // An answer still to come is of a page no longer shown.
  ++commits_;
  pending_ = 0;
  again_ = false;
  if (latest_) latest_->Release();
  latest_ = nullptr;
}

void PageSnapshots::Commit(const QString& title) {
  GiveUp();
  // Documents handed out before keep the title their page had.
  title_ = std::make_shared<QString>(title);
}

void PageSnapshots::SetTitle(const QString& title) { *title_ = title; }

}  // namespace quorla
