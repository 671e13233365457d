/*
 * Runs URL moniker bindings end to end against a local HTTP test server, with a few separate cases
 * for TLS and for a child probe process. Most tests fill in a Recorder (the status callback, also
 * answering IHttpNegotiate and IAuthenticate), start a binding with Bind, and pump this thread's
 * messages until OnStopBinding arrives. They then check the body, the status, the notification
 * flags and the threads that ran the callbacks. The fixture starts COM and the server's routes for
 * every test. On teardown it resets the transfer limits so that one test's limits do not carry
 * into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "child_processes.h"
#include "http_test_server.h"
#include "network.h"
#include "thread_rest.h"
#include "tls_test_server.h"
#include "win/com.h"
#include "win/messages.h"
#include "win/threads.h"
#include "win/time.h"
#include "win/urlmon.h"
#include "win/waits.h"

namespace {

using quorla::testing::HttpTestServer;
using quorla::testing::PatternBytes;

// A status callback that records what the layer tells it and reads the data
// as the contract says, checking the contract on the way.
class Recorder final : public IBindStatusCallback, public IHttpNegotiate, public IAuthenticate {
 public:
  // Read by GetBindInfo: when post is set, postData is copied into a fresh HGLOBAL and the verb
  // becomes POST; otherwise the request is a GET with no body.
  std::string postData;
  bool post = false;
  // Handed back from BeginningTransaction as CoTaskMemAlloc'd text including its terminator; when
  // it is empty, no headers are added.
  std::u16string extraHeaders;
  // When set, the first OnDataAvailable aborts through the stored binding instead of reading, so a
  // test can see how the layer ends an aborted transfer.
  bool abortOnFirstData = false;

  // Everything read from the stream over all notifications, concatenated in order.
  std::string body;
  // Each OnDataAvailable call pushes one entry here and one into announced, in the same order;
  // announced holds the size argument, which the tests require never to decrease.
  std::vector<DWORD> dataFlags;
  std::vector<DWORD> announced;
  // Thread ids of OnStartBinding, every OnDataAvailable and OnStopBinding, so a test can require
  // that all callbacks ran on the binding thread.
  std::vector<DWORD> threads;
  DWORD status = 0;
  int authenticateCalls = 0;
  int stops = 0;
  HRESULT stopResult = S_OK;
  // Set when the first notification lacks BSCF_FIRSTDATANOTIFICATION or an IStream medium, or when
  // a Read returns S_OK with zero bytes.
  bool contractBroken = false;
  // Held with its own reference from OnStartBinding until the destructor, so a test can still call
  // Abort after the binding has stopped.
  IBinding* binding = nullptr;
  // Starts at 1 for the test's own reference; AThreadThatEndsMidTransferReleasesItsCallbacks
  // checks that the count falls back to 1.
  std::atomic<LONG> references{1};

  ~Recorder() {
    if (binding) binding->Release();
  }

  // IUnknown resolves through IBindStatusCallback, so every query for it yields the same pointer;
  // any other interface gives E_NOINTERFACE with a null out pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IBindStatusCallback)) {
      *out = static_cast<IBindStatusCallback*>(this);
    } else if (IsEqualIID(iid, IID_IHttpNegotiate)) {
      *out = static_cast<IHttpNegotiate*>(this);
    } else if (IsEqualIID(iid, IID_IAuthenticate)) {
      *out = static_cast<IAuthenticate*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }  // lives on the test's stack

  // Keeps the binding with a reference of its own so that Abort can be called from OnDataAvailable
  // or after the stop.
  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding* b) override {
    threads.push_back(GetCurrentThreadId());
    b->AddRef();
    binding = b;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR) override {
    threads.push_back(GetCurrentThreadId());
    ++stops;
    stopResult = result;
    return S_OK;
  }
  // BINDF_PULLDATA makes the callback pull bytes from the stream itself. Zeroing only up to the
  // caller's cbSize, then restoring it, stays within a BINDINFO of whatever size the caller
  // declared.
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* info) override {
    *flags = BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE | BINDF_PULLDATA;
    ULONG size = info->cbSize;
    std::memset(info, 0, size);
    info->cbSize = size;
    info->dwBindVerb = post ? BINDVERB_POST : BINDVERB_GET;
    if (post) {
      // GHND gives movable, zero-filled memory; the block is handed over through stgmedData along
      // with its byte count.
      HGLOBAL block = GlobalAlloc(GHND, postData.size());
      std::memcpy(GlobalLock(block), postData.data(), postData.size());
      GlobalUnlock(block);
      info->stgmedData.tymed = TYMED_HGLOBAL;
      info->stgmedData.hGlobal = block;
      info->cbstgmedData = static_cast<DWORD>(postData.size());
    }
    return S_OK;
  }
  // Drains the stream on every notification until Read stops returning S_OK. Under pull data,
  // E_PENDING means more will come with a later notification, and S_FALSE means the end.
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD flags, DWORD size, FORMATETC*, STGMEDIUM* medium) override {
    threads.push_back(GetCurrentThreadId());
    dataFlags.push_back(flags);
    announced.push_back(size);
    if (dataFlags.size() == 1 && (!(flags & BSCF_FIRSTDATANOTIFICATION) || medium->tymed != TYMED_ISTREAM))
      contractBroken = true;
    if (abortOnFirstData) {
      binding->Abort();
      return S_OK;
    }
    // This buffer is smaller than many bodies, so one notification can take several reads: a
    // 5000-byte body that is already whole reads 3000, then 2000, then the ending result.
    char buffer[3000];
    for (;;) {
      ULONG read = 0;
      HRESULT hr = medium->pstm->Read(buffer, sizeof buffer, &read);
      // A zero-byte S_OK could not be told apart from "more to come", so the layer must never
      // return it.
      if (hr == S_OK && read == 0) contractBroken = true;
      // Also runs on the last, non-S_OK call, where the layer reports zero bytes read, so nothing
      // extra is appended.
      body.append(buffer, read);
      if (hr != S_OK) break;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

  // The size includes the terminator: "Accept-Language: en\r\n" is 21 characters, so 22 × 2 = 44
  // bytes are allocated and copied.
  HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additional) override {
    *additional = nullptr;
    if (!extraHeaders.empty()) {
      size_t bytes = (extraHeaders.size() + 1) * sizeof(WCHAR);
      *additional = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
      std::memcpy(*additional, extraHeaders.c_str(), bytes);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnResponse(DWORD code, LPCWSTR, LPCWSTR, LPWSTR* additional) override {
    *additional = nullptr;
    // Only the status code is kept; the response headers are ignored.
    status = code;
    return S_OK;
  }
  // Counts calls and returns no window and no credentials, so the layer has nothing to retry with
  // and delivers the 401 body instead.
  HRESULT STDMETHODCALLTYPE Authenticate(HWND* window, LPWSTR* user, LPWSTR* password) override {
    ++authenticateCalls;
    *window = nullptr;
    *user = nullptr;
    *password = nullptr;
    return S_OK;
  }
};

// Starts binding url to a stream with the recorder; BindToStorage's result.
HRESULT Bind(const std::string& url, Recorder& recorder) {
  // Widens one byte to one UTF-16 unit, which converts only ASCII URLs faithfully.
  std::u16string wide(url.begin(), url.end());
  IMoniker* moniker = nullptr;
  HRESULT hr = CreateURLMoniker(nullptr, wide.c_str(), &moniker);
  if (FAILED(hr)) return hr;
  IBindCtx* context = nullptr;
  CreateBindCtx(0, &context);
  RegisterBindStatusCallback(context, &recorder, nullptr, 0);
  void* object = nullptr;
  // For an asynchronous bind, the expected result is MK_S_ASYNCHRONOUS; object stays unused
  // because the data comes through the recorder. The moniker and context are released at once
  // while the transfer goes on.
  hr = moniker->BindToStorage(context, nullptr, IID_IStream, &object);
  moniker->Release();
  context->Release();
  return hr;
}

// Pumps this thread's messages until done() holds or the time runs out.
template <class Done>
void PumpUntil(Done done, DWORD limitMs) {
  // Waits up to 30 ms at a time for posted or sent messages, then dispatches everything queued.
  // The layer's news reaches the recorder only through this thread's dispatch, so the deadline can
  // be overshot by about one wait plus dispatch.
  ULONGLONG deadline = GetTickCount64() + limitMs;
  while (!done() && GetTickCount64() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_POSTMESSAGE | QS_SENDMESSAGE);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// Binds url and pumps until the binding stops; BindToStorage's result.
HRESULT Download(const std::string& url, Recorder& recorder, DWORD limitMs = 20000) {
  HRESULT hr = Bind(url, recorder);
  // Pumps only when the bind started; a failed bind is expected to call no callback at all.
  if (SUCCEEDED(hr)) PumpUntil([&] { return recorder.stops != 0; }, limitMs);
  return hr;
}

class UrlMonikerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // COM is initialized per test and undone in TearDown, on the thread that binds and pumps.
    CoInitialize(nullptr);
    server.ServeBody("/page", "<html>hello</html>");
    server.ServeBody("/one", "x");
    server.ServeBody("/empty", "");
    server.ServeBody("/missing", "<html>not here</html>", 404);
    // 20u << 20 is 20,971,520 bytes, built afresh for each request.
    server.Route("/big", [](const quorla::testing::HttpRequest&, quorla::testing::HttpResponder& out) {
      out.Respond(200, PatternBytes(20u << 20), "application/octet-stream");
    });
    server.ServeSlow("/slow", PatternBytes(5000), 1000, 40);
    server.ServeStalled("/stalled");
    server.ServeEcho("/echo");
    server.Route("/language", [](const quorla::testing::HttpRequest& request, quorla::testing::HttpResponder& out) {
      out.Respond(200, request.Header("accept-language"), "text/plain");
    });
    server.ServeRedirect("/moved", "/page");
    // Redirects to itself, so following redirects never reaches a body.
    server.ServeRedirect("/loop", "/loop");
    server.ServeRedirect("/to-file", "file:///etc/passwd");
    server.ServeUnauthorized("/secret", "<html>log in</html>");
    server.ServeCutShort("/cut", 10000, 4000);
    server.ServeCutShortChunked("/cut-chunked", 4000);
    server.ServeEndless("/endless");
    server.ServeGzip("/zipped", PatternBytes(100000));
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    // Zero restores the defaults that CurrentStallLimit and CurrentBodyLimit substitute: 60000 ms
    // and 256 MiB.
    quorla::SetUrlTransferLimits(0, 0);
    server.Stop();
    CoUninitialize();
  }
  HttpTestServer server;
};

TEST_F(UrlMonikerTest, BodiesArriveWholeOnTheBindingThread) {
  struct Case {
    const char* path;
    std::string body;
    DWORD status;
  } cases[] = {
      {"/page", "<html>hello</html>", 200},
      {"/one", "x", 200},
      {"/missing", "<html>not here</html>", 404},
      {"/moved", "<html>hello</html>", 200},
      {"/zipped", PatternBytes(100000), 200},
      {"/slow", PatternBytes(5000), 200},
      {"/big", PatternBytes(20u << 20), 200},
      {"/empty", "", 200},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    // The 60 s limit leaves room for the 20 MiB and slow bodies.
    EXPECT_EQ(Download(server.Url(c.path), recorder, 60000), MK_S_ASYNCHRONOUS) << c.path;
    EXPECT_EQ(recorder.stops, 1) << c.path;
    EXPECT_EQ(recorder.stopResult, S_OK) << c.path;
    EXPECT_EQ(recorder.status, c.status) << c.path;
    // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch prints the received size instead of
    // megabytes of body.
    EXPECT_TRUE(recorder.body == c.body) << c.path << " got " << recorder.body.size() << " bytes";
    EXPECT_FALSE(recorder.contractBroken) << c.path;
    ASSERT_FALSE(recorder.dataFlags.empty());
    // Only the final notification has to carry the last-data flag; earlier ones are not checked
    // here.
    EXPECT_TRUE(recorder.dataFlags.back() & BSCF_LASTDATANOTIFICATION);
    for (DWORD thread : recorder.threads) EXPECT_EQ(thread, GetCurrentThreadId()) << c.path;
    for (size_t i = 1; i < recorder.announced.size(); ++i)
      EXPECT_GE(recorder.announced[i], recorder.announced[i - 1]) << "announced sizes are cumulative";
  }
}

// The expected strings show /echo answering with the method, the Content-Type and the body on
// separate lines. The content type comes only from the negotiated headers, and a GET sends neither
// a type nor a body.
TEST_F(UrlMonikerTest, PostSendsTheDataAndTheNegotiatedHeaders) {
  struct Case {
    bool post;
    std::string data;
    std::u16string headers;
    std::string expected;
  } cases[] = {
      {true, "a=1&b=2", u"Content-Type: application/x-www-form-urlencoded\r\n",
       "POST\napplication/x-www-form-urlencoded\na=1&b=2"},
      {true, "raw", u"", "POST\n\nraw"},
      {false, "", u"", "GET\n\n"},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    recorder.post = c.post;
    recorder.postData = c.data;
    recorder.extraHeaders = c.headers;
    Download(server.Url("/echo"), recorder);
    EXPECT_EQ(recorder.body, c.expected);
  }
}

// Shops answer in the language asked for: the system's, unless the
// program negotiated its own.
TEST_F(UrlMonikerTest, PagesAreAskedForInSimplifiedChinese) {
  struct Case {
    std::u16string headers;
    std::string expected;
  } cases[] = {
      {u"", "zh-CN,zh;q=0.9"},
      {u"Referer: http://127.0.0.1/\r\n", "zh-CN,zh;q=0.9"},
      {u"Accept-Language: en\r\n", "en"},
  };
  // The cases cover no added headers, an unrelated added header that must leave the default alone,
  // and an Accept-Language of the program's own that replaces the default.
  for (const Case& c : cases) {
    Recorder recorder;
    recorder.extraHeaders = c.headers;
    Download(server.Url("/language"), recorder);
    EXPECT_EQ(recorder.body, c.expected);
  }
}

TEST_F(UrlMonikerTest, UnauthorizedAsksIAuthenticateAndDeliversTheBody) {
  Recorder recorder;
  Download(server.Url("/secret"), recorder);
  // Exactly one call: the layer asks once and then takes the 401 body as the answer.
  EXPECT_EQ(recorder.authenticateCalls, 1);
  EXPECT_EQ(recorder.status, 401u);
  EXPECT_EQ(recorder.stopResult, S_OK);
  EXPECT_EQ(recorder.body, "<html>log in</html>");
}

TEST_F(UrlMonikerTest, BadAddressesAndBrokenTransfersFail) {
  // A stall limit of 1000 ms and a body limit of 1u << 20 = 1,048,576 bytes for this test only;
  // TearDown resets them.
  quorla::SetUrlTransferLimits(1000, 1u << 20);
  struct Case {
    std::string url;
    bool failsAtOnce;
  } cases[] = {
      {"not an address", true},
      {"file:///etc/passwd", true},
      {"ftp://127.0.0.1/x", true},
      {"http://127.0.0.1:1/", false},
      {server.Url("/to-file"), false},
      {server.Url("/loop"), false},
      {server.Url("/cut"), false},
      {server.Url("/cut-chunked"), false},
      {server.Url("/endless"), false},
      {server.Url("/stalled"), false},
      {"http://[::1/", false},
  };
  // Download waits 20 s at most, well inside the default stall limit of a
  // minute: a stalled transfer that ends in time ended by the limit set here.
  for (const Case& c : cases) {
    Recorder recorder;
    HRESULT hr = Download(c.url, recorder);
    // Cases marked failsAtOnce must fail in CreateURLMoniker or BindToStorage and call no
    // callback; the others start asynchronously and must stop once with a failure.
    if (c.failsAtOnce) {
      EXPECT_TRUE(FAILED(hr)) << c.url;
      EXPECT_EQ(recorder.stops, 0) << c.url;
    } else {
      EXPECT_EQ(hr, MK_S_ASYNCHRONOUS) << c.url;
      EXPECT_EQ(recorder.stops, 1) << c.url;
      EXPECT_TRUE(FAILED(recorder.stopResult)) << c.url;
    }
  }
}

TEST_F(UrlMonikerTest, AbortEndsTheBindingWithAFailure) {
  Recorder recorder;
  recorder.abortOnFirstData = true;
  Download(server.Url("/stalled"), recorder);
  EXPECT_EQ(recorder.stops, 1);
  EXPECT_EQ(recorder.stopResult, E_ABORT);
  // A second Abort after the stop returns INET_E_RESULT_DISPATCHED, since Binding::Abort answers
  // this way once the transfer has finished.
  EXPECT_EQ(recorder.binding->Abort(), INET_E_RESULT_DISPATCHED);
}

TEST_F(UrlMonikerTest, TransfersOfOneThreadRunSideBySide) {
  // The server answers only once all ten requests are open at the same time
  // (it waits a generous minute for them); transfers run one after another
  // would each be answered "alone".
  constexpr int kCount = 10;
  struct Meeting {
    std::mutex lock;
    std::condition_variable arrived;
    int open = 0;
  };
  auto meeting = std::make_shared<Meeting>();  // outlives this test body if a handler is still waiting
  server.Route("/together", [meeting](const quorla::testing::HttpRequest&, quorla::testing::HttpResponder& out) {
    std::unique_lock<std::mutex> guard(meeting->lock);
    ++meeting->open;
    meeting->arrived.notify_all();
    // notify_all wakes earlier arrivals so they recheck the count; wait_for with a predicate
    // returns whether the count was reached before the minute ran out.
    bool all = meeting->arrived.wait_for(guard, std::chrono::seconds(60), [&] { return meeting->open >= kCount; });
    // Unlocked before responding, so the other handlers can take the lock and finish their own
    // waits.
    guard.unlock();
    out.Respond(200, all ? "together" : "alone");
  });
  // Built once at full size and never resized, so each Recorder keeps its address while the layer
  // holds pointers to it.
  std::vector<Recorder> recorders(kCount);
  for (auto& recorder : recorders) ASSERT_EQ(Bind(server.Url("/together"), recorder), MK_S_ASYNCHRONOUS);
  // 120 s covers the handler's 60 s wait plus the deliveries.
  PumpUntil([&] { return std::all_of(recorders.begin(), recorders.end(), [](auto& r) { return r.stops != 0; }); },
            120000);
  for (auto& r : recorders) EXPECT_EQ(r.body, "together");
}

TEST_F(UrlMonikerTest, TheNetworkThreadEndsWithTheLastTransferAndComesBackForTheNext) {
  // Two rounds: the network thread must exist once binds are open, be gone right after the last
  // stop, and come back for the next round.
  for (int round = 0; round < 2; ++round) {
    std::vector<Recorder> recorders(3);
    for (auto& recorder : recorders) ASSERT_EQ(Bind(server.Url("/page"), recorder), MK_S_ASYNCHRONOUS);
    EXPECT_TRUE(AnyThreadNamed(quorla::kNetworkThreadName)) << "round " << round;
    PumpUntil([&] { return std::all_of(recorders.begin(), recorders.end(), [](auto& r) { return r.stops != 0; }); },
              20000);
    for (auto& r : recorders) EXPECT_EQ(r.body, "<html>hello</html>") << "round " << round;
    // Ended within the last delivery, on this thread: no waiting needed.
    EXPECT_FALSE(AnyThreadNamed(quorla::kNetworkThreadName)) << "round " << round;
  }
}

// What the probe saw: libcurl mapped before any download, then per download
// its bytes, its result, libcurl mapped after it and after
// CoFreeUnusedLibraries; and how the probe ended.
struct NetworkLoadReport {
  // -1 means the probe printed no such line.
  int before = -1;
  struct Download {
    unsigned long bytes = 0;
    unsigned result = 0;
    int mapped = -1;
    int mappedAfterFree = -1;
  };
  std::vector<Download> downloads;
  // Stays -1 when the pipe could not be made and no probe ran.
  int waitStatus = -1;
};

NetworkLoadReport RunNetworkLoadProbe(const std::vector<std::string>& urls) {
  NetworkLoadReport report;
  int pipeEnds[2];
  // Without a pipe, the report comes back empty and the checks on it fail.
  if (pipe(pipeEnds) != 0) return report;
  std::vector<std::string> argv{quorla::testing::FixtureProgram("network_load_probe")};
  argv.insert(argv.end(), urls.begin(), urls.end());
  // The probe's descriptor 1 is mapped to the pipe's write end, so its standard output arrives
  // here.
  quorla::testing::ChildProcess probe(argv, {{pipeEnds[1], 1}});
  // Closes the parent's copy of the write end, so read sees end of file once the probe closes its
  // copy.
  close(pipeEnds[1]);
  std::string output;
  char block[512];
  ssize_t n;
  while ((n = read(pipeEnds[0], block, sizeof block)) > 0) output.append(block, static_cast<size_t>(n));
  close(pipeEnds[0]);
  report.waitStatus = probe.Wait();
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    NetworkLoadReport::Download d;
    int freed = -1;
    if (std::sscanf(line.c_str(), "before %d", &report.before) == 1) continue;
    // The result is parsed as hexadecimal into an unsigned value.
    if (std::sscanf(line.c_str(), "bytes %lu result %x mapped %d", &d.bytes, &d.result, &d.mapped) == 3) {
      report.downloads.push_back(d);
    } else if (std::sscanf(line.c_str(), "freed %d", &freed) == 1 && !report.downloads.empty()) {
      report.downloads.back().mappedAfterFree = freed;
    }
  }
  return report;
}

TEST_F(UrlMonikerTest, TheNetworkLibraryIsMappedFromTheFirstDownloadUntilItIsFreed) {
  NetworkLoadReport idle = RunNetworkLoadProbe({});
  EXPECT_EQ(idle.before, 0) << "a process that made no download maps libcurl";
  EXPECT_EQ(idle.waitStatus, 0);

  NetworkLoadReport twice = RunNetworkLoadProbe({server.Url("/page"), server.Url("/page")});
  EXPECT_EQ(twice.before, 0);
  ASSERT_EQ(twice.downloads.size(), 2u);
  for (const auto& d : twice.downloads) {
    EXPECT_EQ(d.bytes, std::string("<html>hello</html>").size());
    EXPECT_EQ(d.result, 0u);
    EXPECT_EQ(d.mapped, 1) << "the download ran over the network library";
    EXPECT_EQ(d.mappedAfterFree, 0) << "CoFreeUnusedLibraries left libcurl mapped with no network left";
  }
  EXPECT_EQ(twice.waitStatus, 0) << "the probe did not end cleanly after the unload";
}

TEST_F(UrlMonikerTest, AThreadThatEndsMidTransferReleasesItsCallbacks) {
  Recorder recorder;
  // Binds on a thread that never pumps messages and then ends. The transfer's news is never
  // dispatched, and the thread's binding context is torn down when the thread exits.
  std::thread([&] {
    CoInitialize(nullptr);
    Bind(server.Url("/stalled"), recorder);
    CoUninitialize();
  }).join();
  // No stop callback: the thread ended before any news was dispatched.
  EXPECT_EQ(recorder.stops, 0);
  EXPECT_EQ(recorder.references.load(), 1) << "only the test's own reference is left";
  // The transfer was ended when the thread's binding context went away, so Abort reports it as
  // already dispatched.
  EXPECT_EQ(recorder.binding->Abort(), INET_E_RESULT_DISPATCHED);
}

}  // namespace

namespace {

TEST(UrlMonikerTls, HttpsSpeaksToATrustedServerOnly) {
  quorla::testing::TlsTestServer tls;
  // Skipped when the local TLS server cannot start.
  if (!tls.Start()) GTEST_SKIP() << "no openssl tool to run a local TLS server";
  CoInitialize(nullptr);
  struct Case {
    bool trusted;
    bool succeeds;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    // A null path stores an empty string, which new transfers take as having no PEM file of their
    // own.
    quorla::SetUrlTrustedCertificates(c.trusted ? tls.CertificateFile().c_str() : nullptr);
    Recorder recorder;
    EXPECT_EQ(Download(tls.Url("/"), recorder), MK_S_ASYNCHRONOUS);
    EXPECT_EQ(recorder.stops, 1);
    EXPECT_EQ(SUCCEEDED(recorder.stopResult), c.succeeds) << "trusted " << c.trusted;
    if (c.succeeds) {
      EXPECT_EQ(recorder.status, 200u);
      // The body of the local TLS server's page is expected to contain "s_server"; on failure, the
      // first 200 bytes are printed.
      EXPECT_NE(recorder.body.find("s_server"), std::string::npos) << recorder.body.substr(0, 200);
    }
  }
  // Cleared so that later transfers carry no certificate file from this test.
  quorla::SetUrlTrustedCertificates(nullptr);
  CoUninitialize();
}

}  // namespace
