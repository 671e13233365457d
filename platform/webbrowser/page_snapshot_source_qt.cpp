// The engine's page as the source of snapshots (page_snapshots.h).
#include <QPointer>
#include <QWebEnginePage>

#include "page_snapshots.h"

namespace quorla {
namespace {

// Adapts an engine page to SnapshotSource through a QPointer, so once Qt deletes the page every
// method sees null: nothing is asked, Exists is false, and Title and Address are empty.
class EnginePageSource final : public SnapshotSource {
 public:
  explicit EnginePageSource(QWebEnginePage* page) : page_(page) {}
  void AskMarkup(std::function<void(const QString&)> answer) override {
    // A gone page drops the answer uncalled; the keeper treats that as an answer that never came,
    // and its timer gives the snapshot up.
    if (page_) page_->toHtml(std::move(answer));
  }
  bool Exists() const override { return page_ != nullptr; }
  QString Title() const override { return page_ ? page_->title() : QString(); }
  QString Address() const override { return page_ ? QString::fromLatin1(page_->url().toEncoded()) : QString(); }

 private:
  QPointer<QWebEnginePage> page_;
};

}  // namespace

std::unique_ptr<SnapshotSource> SnapshotSourceOfPage(QWebEnginePage* page) {
  return std::make_unique<EnginePageSource>(page);
}

}  // namespace quorla
