#pragma once
// Snapshots of the markup of the page a WebBrowser control shows, as
// documents of the layer (LiveDocument). The engine serialises a page
// asynchronously and slowly (about a second for 1.5 MB), so one snapshot is
// taken at a time: a request while one is under way asks for one more after
// it. A commit of a new page drops the latest snapshot, and the snapshot
// under way is given up, so no document ever holds one page's text under
// another page's address. A snapshot is also given up when its page is
// replaced (the engine then never answers) and when no answer came within
// a bound; the next request, or the one already waiting, starts a fresh
// one. So no control, however its page came, is left without snapshots. An
// answer that comes after its snapshot was given up still counts when its
// page is the one shown and nothing newer was kept.
//
// Used on the thread that runs Qt; answers that arrive after the keeper is
// gone are dropped.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "win/mshtml.h"

class QWebEnginePage;

namespace quorla {

// The page a keeper takes snapshots of.
class SnapshotSource {
 public:
  virtual ~SnapshotSource() = default;
  // Asks for the page's markup. The answer comes later on the same thread,
  // or never (a page whose content was replaced meanwhile).
  virtual void AskMarkup(std::function<void(const QString& markup)> answer) = 0;
  // What the page shows now; false once the page is gone.
  virtual bool Exists() const = 0;
  virtual QString Title() const = 0;
  virtual QString Address() const = 0;
};

class PageSnapshots {
 public:
  // How long an answer is waited for before its snapshot is given up.
  static constexpr int kDefaultAnswerWaitMs = 5000;

  // kept: told after each snapshot kept, with its serial number.
  PageSnapshots(std::unique_ptr<SnapshotSource> source, std::function<void(std::uint64_t serial)> kept,
                int answerWaitMs = kDefaultAnswerWaitMs);
  ~PageSnapshots();
  PageSnapshots(const PageSnapshots&) = delete;
  PageSnapshots& operator=(const PageSnapshots&) = delete;

  // The latest document with a reference for the caller, or null.
  IDispatch* Latest() const;
  // Starts a snapshot, or one more after the one under way.
  void Request();
  // Serial number of the latest snapshot started (0 before the first): a
  // snapshot with a higher number was started after this call.
  std::uint64_t LastStarted() const { return started_; }
  // A new page committed: its title so far, and no snapshot.
  void Commit(const QString& title);
  // The page's content was replaced by another one: the snapshot under way
  // (and one asked for after it) stands for nothing.
  void GiveUp();
  void SetTitle(const QString& title);
  // Whether a snapshot is under way.
  bool UnderWay() const { return pending_ != 0; }

 private:
  void Start();
  void Arrived(std::uint64_t serial, std::uint64_t commit, const QString& markup);
  void WaitedTooLong(std::uint64_t serial);

  std::unique_ptr<SnapshotSource> source_;
  std::function<void(std::uint64_t)> kept_;
  int answerWaitMs_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  IHTMLDocument2* latest_ = nullptr;
  std::uint64_t latestSerial_ = 0;
  std::shared_ptr<QString> title_ = std::make_shared<QString>();
  std::uint64_t started_ = 0;
  std::uint64_t commits_ = 0;
  // The serial of the snapshot under way, 0 for none.
  std::uint64_t pending_ = 0;
  bool again_ = false;
};

// The engine's page as a source (page_snapshot_source_qt.cpp).
std::unique_ptr<SnapshotSource> SnapshotSourceOfPage(QWebEnginePage* page);

}  // namespace quorla
