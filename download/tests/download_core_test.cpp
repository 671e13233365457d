// The queue and its worker with scripted download objects: order, ids, the
// paths where a download cannot be made or started, messages of windows on
// the worker, and stopping.
#include <gtest/gtest.h>

#include <stdexcept>

#include "download_core.h"
#include "download_fakes.h"
#include "thread_rest.h"
#include "win/messages.h"
#include "win/time.h"
#include "win/urlmon.h"
#include "win/threads.h"
#include "win/waits.h"
#include "win/window_objects.h"

namespace {

// Each call hands out a fresh ScriptedDownload, whose starts, aborts and destructions the tests
// read through the fake's shared static counters.
HRESULT MakeScripted(IUrlMoniker** out) {
  *out = new ScriptedDownload;
  return S_OK;
}

// Fails with no object, sending StartTask down the path that reports failure at once and never
// puts the request in the map.
HRESULT CannotMake(IUrlMoniker** out) {
  *out = nullptr;
  return E_FAIL;
}

class DownloadCoreTest : public ::testing::Test {
 protected:
  // The script and counters are statics that the fakes read on the worker thread, so they are
  // reset under the fake's lock before each test.
  void SetUp() override {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    ScriptedDownload::script = Script{};
    ScriptedDownload::starts.clear();
    ScriptedDownload::aborts = 0;
    ScriptedDownload::destroyed = 0;
  }
  // Made through make_shared because StartWorker calls shared_from_this; a core without a
  // shared_ptr owner could not start its worker.
  std::shared_ptr<DownloadCore> core = std::make_shared<DownloadCore>(MakeScripted);
  void TearDown() override { core->StopWorker(5000); }
};

TEST_F(DownloadCoreTest, RequestsStartInQueueOrderWithIdsFromOne) {
  auto* first = new CountingResult;
  auto* second = new CountingResult;
  ASSERT_TRUE(core->EnqueueTask(HttpVerbGet, u"http://a/", nullptr, 0, nullptr, DeliverToBuffer, first));
  // A POST copies its three data bytes into the task, so the literal need not outlive EnqueueTask.
  ASSERT_TRUE(core->EnqueueTask(HttpVerbPost, u"http://b/", "k=v", 3, nullptr, DeliverToBuffer, second));
  HANDLE events[] = {first->event, second->event};
  ASSERT_EQ(WaitForMultipleObjects(2, events, TRUE, INFINITE), WAIT_OBJECT_0);
  std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
  ASSERT_EQ(ScriptedDownload::starts.size(), 2u);
  // On a fresh core ids come from ++lastRequestId_, so the first request gets 1 and the second
  // gets 2, the context the fake records.
  EXPECT_EQ(ScriptedDownload::starts[0].context, 1);
  EXPECT_EQ(ScriptedDownload::starts[0].url, u"http://a/");
  EXPECT_FALSE(ScriptedDownload::starts[0].post);
  EXPECT_EQ(ScriptedDownload::starts[1].context, 2);
  EXPECT_TRUE(ScriptedDownload::starts[1].post);
  EXPECT_EQ(first->status, 0) << "a failed transfer reports status 0";
  first->Release();
  second->Release();
}

// Each case breaks one rule of EnqueueTask: no url, a POST without data, file delivery without a
// path, and a negative POST length.
TEST_F(DownloadCoreTest, ArgumentsRefusedTable) {
  struct Case {
    int verb;
    LPCWSTR url;
    const void* data;
    int length;
    LPCWSTR path;
    int delivery;
  } cases[] = {
      {HttpVerbGet, nullptr, nullptr, 0, nullptr, DeliverToBuffer},
      {HttpVerbPost, u"http://x/", nullptr, 4, nullptr, DeliverToBuffer},
      {HttpVerbGet, u"http://x/", nullptr, 0, nullptr, DeliverToFile},
      {HttpVerbPost, u"http://x/", "abc", -1, nullptr, DeliverToBuffer},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(core->EnqueueTask(c.verb, c.url, c.data, c.length, c.path, c.delivery, nullptr));
  // A refused call returns before anything is queued or the worker is started, so the id is still
  // 0.
  EXPECT_EQ(core->WorkerThreadId(), 0u) << "nothing queued, no worker";
}

// Each case gets its own core so the factory can differ. The first fails in the factory and the
// second in Start. The third fails in Start yet still completes: FailAtOnce has already taken its
// id out of the map, so that completion finds nothing.
TEST_F(DownloadCoreTest, StartFailuresCompleteAtOnceAndOnlyOnce) {
  struct Case {
    const char* name;
    DownloadFactory factory;
    HRESULT startResult;
    bool lateCompletion;
  } cases[] = {
      {"download object cannot be made", CannotMake, S_OK, false},
      {"start fails", MakeScripted, E_FAIL, false},
      {"start fails and still calls back", MakeScripted, INET_E_UNKNOWN_PROTOCOL, true},
  };
  for (const Case& c : cases) {
    auto local = std::make_shared<DownloadCore>(c.factory);
    {
      std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
      ScriptedDownload::script.startResult = c.startResult;
      ScriptedDownload::script.completeInStart = c.lateCompletion;
    }
    auto* result = new CountingResult;
    ASSERT_TRUE(local->EnqueueTask(HttpVerbGet, u"http://x/", nullptr, 0, nullptr, DeliverToBuffer, result));
    EXPECT_EQ(WaitForSingleObject(result->event, INFINITE), WAIT_OBJECT_0) << c.name;
    // A null result object is accepted too, and the worker goes on.
    EXPECT_TRUE(local->EnqueueTask(HttpVerbGet, u"http://y/", nullptr, 0, nullptr, DeliverToBuffer, nullptr));
    // Leaves the worker time to handle the second request and any late completion before the
    // report count is checked.
    Sleep(100);  // room for a second report, which must not come
    EXPECT_EQ(result->reports, 1) << c.name;
    EXPECT_EQ(result->status, 0) << c.name;
    local->StopWorker(5000);
    result->Release();
  }
}

TEST_F(DownloadCoreTest, TheWorkerRestsWithoutATimeOutOnceNothingIsLeftAndWakesForTheNextRequest) {
  {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    ScriptedDownload::script.completeInStart = false;  // in flight until aborted
  }
  auto* running = new CountingResult;
  ASSERT_TRUE(core->EnqueueTask(HttpVerbGet, u"http://a/", nullptr, 0, nullptr, DeliverToBuffer, running));
  // The worker exists once EnqueueTask returns, since StartWorker runs inside it under the start
  // lock.
  const DWORD worker = core->WorkerThreadId();
  ASSERT_NE(worker, 0u);
  // While a download object is alive the worker polls for its messages.
  EXPECT_TRUE(AwaitThreadWakes(worker));
  core->StopWorker(5000);
  running->Release();

  // A fresh core, so the rounds below begin with a worker that has served nothing.
  core = std::make_shared<DownloadCore>(MakeScripted);
  {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    ScriptedDownload::script = Script{};  // each completes within its start
  }
  // Three rounds show that each rest ends on the work event and that the worker returns to rest
  // after each completed request.
  for (int round = 0; round < 3; ++round) {
    auto* result = new CountingResult;
    ASSERT_TRUE(core->EnqueueTask(HttpVerbGet, u"http://b/", nullptr, 0, nullptr, DeliverToBuffer, result));
    ASSERT_EQ(WaitForSingleObject(result->event, 5000), WAIT_OBJECT_0) << round;
    result->Release();
    ASSERT_NE(core->WorkerThreadId(), 0u);
    EXPECT_TRUE(AwaitThreadAtRest(core->WorkerThreadId())) << "round " << round << ": the worker still wakes";
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    // The worker rests only when Idle finds no request in the map, so every download object it
    // made should be gone by then.
    EXPECT_EQ(static_cast<std::size_t>(ScriptedDownload::destroyed.load()), ScriptedDownload::starts.size()) << "a download object outlived its request";
  }
}

// Message numbers above WM_USER: the first makes the window procedure throw, the second records
// which thread handled it.
constexpr UINT WM_FAULT = WM_USER + 60;
constexpr UINT WM_NOTE = WM_USER + 61;
std::atomic<DWORD> g_notedOn{0};

LRESULT CALLBACK WorkerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // DispatchWaitingMessages catches this around DispatchMessageW, so only this message is lost.
  if (message == WM_FAULT) throw std::runtime_error("handler fault");
  if (message == WM_NOTE) g_notedOn = GetCurrentThreadId();
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(DownloadCoreTest, WindowsOnTheWorkerGetTheirMessagesAndAFaultDoesNotEndIt) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WorkerWindowProc;
  wc.lpszClassName = u"QuorlaWorkerWindow";
  RegisterClassW(&wc);
  {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    ScriptedDownload::script.completeInStart = false;
    ScriptedDownload::script.onStart = [] {
      // Runs inside Start on the worker, so the message-only window belongs to the worker thread
      // and its posted messages queue there.
      HWND hwnd = CreateWindowExW(0, u"QuorlaWorkerWindow", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                  nullptr);
      // The fault is posted before the note, so a recorded note shows that the worker went on
      // dispatching after the throw.
      PostMessageW(hwnd, WM_FAULT, 0, 0);
      PostMessageW(hwnd, WM_NOTE, 0, 0);
    };
  }
  ASSERT_TRUE(core->EnqueueTask(HttpVerbGet, u"http://x/", nullptr, 0, nullptr, DeliverToBuffer, nullptr));
  // Polls up to 6000 times at 10 ms, about a minute, for the note.
  for (int i = 0; i < 6000 && !g_notedOn; ++i) Sleep(10);
  EXPECT_EQ(g_notedOn.load(), core->WorkerThreadId());
  // The worker still serves requests.
  {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    ScriptedDownload::script = Script{};
  }
  auto* result = new CountingResult;
  ASSERT_TRUE(core->EnqueueTask(HttpVerbGet, u"http://z/", nullptr, 0, nullptr, DeliverToBuffer, result));
  EXPECT_EQ(WaitForSingleObject(result->event, INFINITE), WAIT_OBJECT_0);
  result->Release();
}

TEST_F(DownloadCoreTest, AWindowOnTheRestingWorkerStillGetsItsMessages) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WorkerWindowProc;
  wc.lpszClassName = u"QuorlaRestingWorkerWindow";
  RegisterClassW(&wc);
  // Static, so the lambda assigned to onStart can store the handle without capturing anything.
  static std::atomic<HWND> made{nullptr};
  {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    ScriptedDownload::script.onStart = [] {
      made = CreateWindowExW(0, u"QuorlaRestingWorkerWindow", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                             nullptr);
    };
  }
  auto* result = new CountingResult;
  ASSERT_TRUE(core->EnqueueTask(HttpVerbGet, u"http://x/", nullptr, 0, nullptr, DeliverToBuffer, result));
  ASSERT_EQ(WaitForSingleObject(result->event, 5000), WAIT_OBJECT_0);
  result->Release();
  // The post waits until the worker rests in RestUntilWork, whose wait also wakes on posted
  // messages and dispatches them.
  ASSERT_TRUE(AwaitThreadAtRest(core->WorkerThreadId()));
  g_notedOn = 0;
  ASSERT_TRUE(PostMessageW(made.load(), WM_NOTE, 0, 0));
  for (int i = 0; i < 500 && !g_notedOn; ++i) Sleep(10);
  EXPECT_EQ(g_notedOn.load(), core->WorkerThreadId());
}

TEST_F(DownloadCoreTest, StoppingAbortsWhatIsInFlightWithoutReporting) {
  {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    ScriptedDownload::script.completeInStart = false;  // never finishes by itself
  }
  auto* result = new CountingResult;
  ASSERT_TRUE(core->EnqueueTask(HttpVerbGet, u"http://x/", nullptr, 0, nullptr, DeliverToBuffer, result));
  const auto started = [] {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    return !ScriptedDownload::starts.empty();
  };
  for (int i = 0; i < 6000 && !started(); ++i) Sleep(10);
  ASSERT_TRUE(started()) << "the download never started";
  // A short margin after the start is recorded, so StartTask has finished before the stop.
  Sleep(50);
  // No time-out: a stop that waited for the download, which never ends by
  // itself, would wait until the test's time-out.
  core->StopWorker(INFINITE);
  // The worker ended, so StopWorker ran AbortRequestsInFlight, which aborts each download in the
  // map without calling SetResult.
  EXPECT_EQ(ScriptedDownload::aborts, 1);
  EXPECT_EQ(result->reports, 0);
  // Only the test's own reference is left: the task and the request each released theirs.
  EXPECT_EQ(result->references, 1u) << "the queue let go of the result";
  result->Release();
}

TEST_F(DownloadCoreTest, AnOwnerThatStopsWaitingLeavesTheWorkerItsState) {
  std::atomic<bool> release{false};
  {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    ScriptedDownload::script.completeInStart = false;
    ScriptedDownload::script.onStart = [&release] {
      while (!release) Sleep(5);  // the worker is busy past the owner's patience
    };
  }
  auto* result = new CountingResult;
  ASSERT_TRUE(core->EnqueueTask(HttpVerbGet, u"http://x/", nullptr, 0, nullptr, DeliverToBuffer, result));
  // Spins until the fake records its start; onStart then holds the worker inside Start until
  // release is set.
  while (true) {
    std::lock_guard<std::mutex> guard(ScriptedDownload::lock);
    if (!ScriptedDownload::starts.empty()) break;
  }
  // 50 ms is too short for the busy worker, so StopWorker closes the handle and returns without
  // aborting or clearing anything.
  core->StopWorker(50);  // gives up on the worker
  // The shared_ptr that StartWorker handed to the worker now keeps the core alive alone.
  core.reset();          // the owner lets go; the worker still holds the state
  EXPECT_EQ(ScriptedDownload::destroyed, 0) << "the request in flight is still the worker's";
  release = true;
  for (int i = 0; i < 6000 && ScriptedDownload::destroyed == 0; ++i) Sleep(10);
  // Once released, the worker sees the stop event, leaves its loop and drops the last reference.
  // The destructor then aborts the request and releases its download object.
  EXPECT_EQ(ScriptedDownload::destroyed, 1) << "the worker tore the state down when it ended";
  EXPECT_EQ(result->reports, 0);
  result->Release();
  // A new core, so that TearDown has one to stop.
  core = std::make_shared<DownloadCore>(MakeScripted);  // for TearDown
}

}  // namespace
