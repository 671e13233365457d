// The snapshot keeper over a page that answers when the test says so, or
// never: a snapshot whose page was replaced or navigated away, or whose
// answer did not come in time, is given up, and the next request starts a
// fresh one; answers for a page no longer shown are never kept.
#include "page_snapshots.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <string>
#include <vector>

#include "qt_application.h"
#include "web_browser_fixture.h"
#include "win/mshtml.h"

namespace quorla_test {
namespace {

constexpr int kAnswerWaitMs = 100;

struct FakePage {
  std::vector<std::function<void(const QString&)>> asked;  // in the order asked
  bool exists = true;
  QString title = "page";
  QString address = "http://127.0.0.1/page";
};

class FakeSource final : public quorla::SnapshotSource {
 public:
  explicit FakeSource(FakePage* page) : page_(page) {}
  void AskMarkup(std::function<void(const QString&)> answer) override { page_->asked.push_back(std::move(answer)); }
  bool Exists() const override { return page_->exists; }
  QString Title() const override { return page_->title; }
  QString Address() const override { return page_->address; }

 private:
  FakePage* page_;
};

// The text of the latest document's body, "" for none.
std::string LatestBody(const quorla::PageSnapshots& snapshots) {
  IDispatch* latest = snapshots.Latest();
  if (!latest) return "";
  IHTMLDocument3* document = nullptr;
  std::string text = "?";
  if (SUCCEEDED(latest->QueryInterface(IID_IHTMLDocument3, reinterpret_cast<void**>(&document)))) {
    IHTMLElement* root = nullptr;
    if (SUCCEEDED(document->get_documentElement(&root)) && root) {
      BSTR inner = nullptr;
      if (SUCCEEDED(root->get_innerText(&inner)) && inner)
        text = Narrow(std::u16string(inner, SysStringLen(inner)));
      SysFreeString(inner);
      root->Release();
    }
    document->Release();
  }
  latest->Release();
  return text;
}

QString Markup(const std::string& body) {
  return QString::fromStdString("<html><body>" + body + "</body></html>");
}

void PumpForMs(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
}

// Runs Qt's loop until done() holds (a generous bound).
bool PumpUntilTrue(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 15000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

class PageSnapshotsTest : public ::testing::Test {
 protected:
  void SetUp() override { quorla::EnsureQtApplication(); }

  FakePage page;
  std::vector<std::uint64_t> kept;
  quorla::PageSnapshots snapshots{std::make_unique<FakeSource>(&page),
                                  [this](std::uint64_t serial) { kept.push_back(serial); }, kAnswerWaitMs};
};

TEST_F(PageSnapshotsTest, ARequestWhileOneIsUnderWayAsksOnceMoreAfterIt) {
  snapshots.Request();
  snapshots.Request();
  snapshots.Request();
  ASSERT_EQ(page.asked.size(), 1u);
  page.asked[0](Markup("first"));
  EXPECT_EQ(LatestBody(snapshots), "first");
  ASSERT_EQ(page.asked.size(), 2u) << "one more for the requests made meanwhile";
  page.asked[1](Markup("second"));
  EXPECT_EQ(LatestBody(snapshots), "second");
  EXPECT_EQ(kept, (std::vector<std::uint64_t>{1, 2}));
  EXPECT_FALSE(snapshots.UnderWay());
}

// The first snapshot's page goes before its answer came; the next request
// starts a fresh one whose answer is kept, and the first's answer, if it
// still comes, is not.
TEST_F(PageSnapshotsTest, ASnapshotWhosePageWentIsGivenUpAndTheNextRequestStartsAFreshOne) {
  struct Case {
    const char* name;
    std::function<void(quorla::PageSnapshots&)> pageGoes;
  };
  const std::vector<Case> cases = {
      {"a new page committed", [](quorla::PageSnapshots& s) { s.Commit("new"); }},
      {"the page replaced by a pop-up's", [](quorla::PageSnapshots& s) { s.GiveUp(); }},
      {"no answer in time", [](quorla::PageSnapshots&) { PumpForMs(kAnswerWaitMs * 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePage fake;
    std::vector<std::uint64_t> told;
    quorla::PageSnapshots keeper(std::make_unique<FakeSource>(&fake),
                                 [&told](std::uint64_t serial) { told.push_back(serial); }, kAnswerWaitMs);
    keeper.Request();
    ASSERT_EQ(fake.asked.size(), 1u);
    c.pageGoes(keeper);
    EXPECT_FALSE(keeper.UnderWay());
    keeper.Request();
    ASSERT_EQ(fake.asked.size(), 2u) << "a fresh snapshot";
    fake.asked[1](Markup("fresh"));
    EXPECT_EQ(LatestBody(keeper), "fresh");
    EXPECT_EQ(told, std::vector<std::uint64_t>{2});
    // The first answer after all: older than what is kept, or of a page gone.
    fake.asked[0](Markup("stale"));
    EXPECT_EQ(LatestBody(keeper), "fresh");
    EXPECT_EQ(told, std::vector<std::uint64_t>{2});
  }
}

TEST_F(PageSnapshotsTest, ALateAnswerForThePageShownCountsWhenNothingNewerCame) {
  snapshots.Request();
  PumpForMs(kAnswerWaitMs * 3);
  EXPECT_FALSE(snapshots.UnderWay());
  page.asked[0](Markup("late"));
  EXPECT_EQ(LatestBody(snapshots), "late");
  EXPECT_EQ(kept, std::vector<std::uint64_t>{1});
}

TEST_F(PageSnapshotsTest, RequestsMadeWhileAnAnswerNeverComesAreAskedAnewAtTheBound) {
  snapshots.Request();
  snapshots.Request();  // waits behind the first
  ASSERT_EQ(page.asked.size(), 1u);
  ASSERT_TRUE(PumpUntilTrue([&] { return page.asked.size() == 2; })) << "asked anew once the first was given up";
  page.asked[1](Markup("anew"));
  EXPECT_EQ(LatestBody(snapshots), "anew");
  // Nothing asked for meanwhile: the bound passes without a new question.
  PumpForMs(kAnswerWaitMs * 3);
  EXPECT_EQ(page.asked.size(), 2u);
}

TEST_F(PageSnapshotsTest, AnAnswerForAPageGoneIsNeverKeptAndACommitDropsTheLatest) {
  snapshots.Request();
  page.asked[0](Markup("old page"));
  EXPECT_EQ(LatestBody(snapshots), "old page");
  snapshots.Request();
  snapshots.Commit("new page");
  EXPECT_EQ(LatestBody(snapshots), "") << "no document of the old page under the new address";
  page.asked[1](Markup("old page again"));
  EXPECT_EQ(LatestBody(snapshots), "");
  EXPECT_EQ(kept, std::vector<std::uint64_t>{1});
  page.exists = false;
  snapshots.Request();
  EXPECT_EQ(page.asked.size(), 2u) << "nothing asked of a page that is gone";
}

}  // namespace
}  // namespace quorla_test
