// The download queue end to end: Pelmor.dll and Gravik.dll as deployed,
// against a local HTTP server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "deployed_modules.h"
#include "download_fakes.h"
#include "download/http_download.h"
#include "http_test_server.h"
#include "kernel/binary_buffer.h"
#include "kernel/response_status.h"
#include "network.h"
#include "thread_rest.h"
#include "win/events.h"
#include "win/handles.h"
#include "win/messages.h"
#include "win/time.h"
#include "win/urlmon.h"
#include "win/waits.h"
#include "win/window_objects.h"

namespace {

using quorla::testing::HttpTestServer;
using quorla::testing::PatternBytes;

// Each byte becomes one char16_t, which converts ASCII text correctly and nothing else.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// One request's result object with its event.
struct Pending {
  // Manual-reset event that the result object from Gravik.dll signals when the download reports.
  Pending() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    result = MakeDeployed<IFAsyncResult>("Gravik.dll", u"CFAsyncResult");
    result->SetNotifyEvent(event);
  }
  ~Pending() { CloseHandle(event); }
  // Twenty seconds unless the caller gives another limit.
  bool Wait(DWORD ms = 20000) { return WaitForSingleObject(event, ms) == WAIT_OBJECT_0; }
  int Status() {
    // Stays -1 if GetResult writes no status.
    int status = -1;
    result->GetResult(&status, nullptr);
    return status;
  }
  // The delivered buffer, if any.
  S_COM::ComPtr<IBinaryBuffer> Buffer() {
    S_COM::ComPtr<IUnknown> object;
    // A null status pointer asks for the object alone; an object that is not an IBinaryBuffer
    // leaves the returned pointer empty.
    result->GetResult(nullptr, object.Put());
    S_COM::ComPtr<IBinaryBuffer> buffer;
    if (object) object->QueryInterface(IID_IBinaryBuffer, buffer.PutVoid());
    return buffer;
  }
  // The final HTTP status the download copied into the result.
  DWORD HttpStatus() {
    S_COM::ComPtr<IResponseStatus> status;
    result->QueryInterface(IID_IResponseStatus, status.PutVoid());
    // 12345 is returned when the result lacks IResponseStatus; it matches none of the statuses the
    // tables expect.
    return status ? status->GetResponseStatus() : 12345u;
  }
  std::string Body() {
    auto buffer = Buffer();
    // The sized constructor keeps any zero bytes inside the data; no buffer and an empty buffer
    // both read as an empty string.
    return buffer && buffer->GetBuffer() ? std::string(buffer->GetBuffer(), buffer->GetSize()) : std::string();
  }
  HANDLE event;
  S_COM::ComPtr<IFAsyncResult> result;
};

// A file that cannot be opened reads as an empty string, which FilesTable relies on for the file a
// failed transfer never wrote.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HttpDownloadTest : public ::testing::Test {
 protected:
  // Routes are registered before Start; every test gets its own server with the same routes.
  void SetUp() override {
    server.ServeBody("/page", "<html>price 99.00</html>");
    server.ServeBody("/one", "x");
    server.ServeBody("/empty", "");
    server.ServeBody("/missing", "<html>not found</html>", 404);
    server.ServeBody("/broken", "<html>server error</html>", 500);
    server.ServeRedirect("/moved", "/page");
    server.ServeRedirect("/moved-away", "/missing", 301);
    server.ServeEcho("/echo");
    server.ServeStalled("/stalled");
    server.ServeCutShort("/cut", 10000, 3000);
    server.ServeCutShortChunked("/cut-chunked", 3000);
    server.ServeEndless("/endless");
    server.ServeRedirect("/to-file", "file:///etc/passwd");
    server.ServeGzip("/zipped", PatternBytes(50000));
    ASSERT_TRUE(server.Start());
    download = MakeDeployed<IHttpDownload>("Pelmor.dll", u"CHttpDownload");
    ASSERT_TRUE(download);
    // The process id keeps concurrent runs of the binary out of each other's output files.
    dir = testing::TempDir() + "quorla-download-" + std::to_string(getpid());
    std::string command = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void TearDown() override {
    // The limits are set through a free function rather than on the download object, so they go
    // back to 0, 0 after every test.
    quorla::SetUrlTransferLimits(0, 0);
    server.Stop();
  }
  HttpTestServer server;
  S_COM::ComPtr<IHttpDownload> download;
  std::string dir;
};

TEST_F(HttpDownloadTest, TheClassIsOneSharedInstance) {
  auto again = MakeDeployed<IHttpDownload>("Pelmor.dll", u"CHttpDownload");
  // Both creations return the same pointer, so every test in this fixture drives one object.
  EXPECT_EQ(again.Get(), download.Get());
}

TEST_F(HttpDownloadTest, GetToBufferTable) {
  // The HTTP status of the final response travels with the result.
  struct Case {
    const char* path;
    int status;
    bool buffer;
    std::string body;
    DWORD httpStatus;
  } cases[] = {
      {"/page", 1, true, "<html>price 99.00</html>", 200},
      {"/one", 1, true, "x", 200},
      {"/missing", 1, true, "<html>not found</html>", 404},  // an error page is delivered like any body
      {"/broken", 1, true, "<html>server error</html>", 500},
      {"/moved", 1, true, "<html>price 99.00</html>", 200},  // the status after the redirect
      {"/moved-away", 1, true, "<html>not found</html>", 404},
      {"/zipped", 1, true, PatternBytes(50000), 200},
      {"/empty", 0, true, "", 200},  // no block for an empty body: a failure, with the empty buffer
  };
  // Requests go one at a time: each case waits for its own report before the next starts.
  for (const Case& c : cases) {
    Pending pending;
    ASSERT_TRUE(download->GetToBuffer(Wide(server.Url(c.path)).c_str(), pending.result.Get()));
    ASSERT_TRUE(pending.Wait()) << c.path;
    EXPECT_EQ(pending.Status(), c.status) << c.path;
    auto buffer = pending.Buffer();
    EXPECT_EQ(static_cast<bool>(buffer), c.buffer) << c.path;
    EXPECT_TRUE(pending.Body() == c.body) << c.path;
    EXPECT_EQ(pending.HttpStatus(), c.httpStatus) << c.path;
    if (buffer && buffer->GetBuffer()) {
      // The delivered buffer holds a zero byte just past its size; for "/one" the size is 1 and
      // index 1 is 0.
      EXPECT_EQ(buffer->GetBuffer()[buffer->GetSize()], 0);
    }
  }
}

TEST_F(HttpDownloadTest, BadInputFailsPromptlyWithStatusZero) {
  // Limits that end the stalled, endless and cut-short transfers before the 45 s waits below run
  // out.
  quorla::SetUrlTransferLimits(1000, 1u << 20);
  std::vector<std::string> urls = {"no address",          "file:///etc/passwd",        "ftp://127.0.0.1/x",
                                   "http://127.0.0.1:1/", server.Url("/cut"),          server.Url("/cut-chunked"),
                                   server.Url("/endless"), server.Url("/stalled"),     server.Url("/to-file")};
  // All at once: each fails on its own without holding up the others. Each
  // is waited for 45 s at most, well inside the default stall limit of a
  // minute: a stalled transfer that ends in time ended by the limit set here.
  std::vector<std::unique_ptr<Pending>> pending;
  for (const std::string& url : urls) {
    pending.push_back(std::make_unique<Pending>());
    ASSERT_TRUE(download->GetToBuffer(Wide(url).c_str(), pending.back()->result.Get()));
  }
  // Every request was queued before the first wait. Each must report status 0 with no buffer,
  // unlike "/missing" above, which delivers its error page with status 1.
  for (size_t i = 0; i < urls.size(); ++i) {
    ASSERT_TRUE(pending[i]->Wait(45000)) << urls[i];
    EXPECT_EQ(pending[i]->Status(), 0) << urls[i];
    EXPECT_FALSE(pending[i]->Buffer()) << urls[i];
  }
}

TEST_F(HttpDownloadTest, FilesTable) {
  struct Case {
    const char* path;
    int status;
    bool fileExists;
    std::string content;
  } cases[] = {
      {"/page", 1, true, "<html>price 99.00</html>"},
      {"/empty", 1, true, ""},  // an empty body makes an empty file
      {"/cut", 0, false, ""},   // a failed transfer writes no file
  };
  for (const Case& c : cases) {
    // The name comes from the route without its slash: "/page" gives dir + "/outpage.html".
    // Removing it first keeps a file from an earlier run from passing the existence check.
    std::string path = dir + "/out" + std::string(c.path).substr(1) + ".html";
    std::remove(path.c_str());
    Pending pending;
    ASSERT_TRUE(download->GetToFile(Wide(server.Url(c.path)).c_str(), Wide(path).c_str(), pending.result.Get()));
    ASSERT_TRUE(pending.Wait()) << c.path;
    EXPECT_EQ(pending.Status(), c.status) << c.path;
    EXPECT_FALSE(pending.Buffer()) << "file delivery hands back no object";
    EXPECT_EQ(access(path.c_str(), F_OK) == 0, c.fileExists) << c.path;
    // For "/cut" the missing file reads as "", matching the table.
    EXPECT_EQ(ReadFile(path), c.content) << c.path;
  }
}

TEST_F(HttpDownloadTest, PostsTable) {
  struct Case {
    const char* data;
    int length;
    std::string expected;
  } cases[] = {
      {"itemId=42&area=1", 16, "POST\napplication/x-www-form-urlencoded\nitemId=42&area=1"},
      {"", 0, "GET\n\n"},  // a POST without data goes out as a GET, without the form type
  };
  // The echo route answers with method, content type and body on separate lines, as the expected
  // strings show.
  for (const Case& c : cases) {
    Pending pending;
    ASSERT_TRUE(download->PostToBuffer(Wide(server.Url("/echo")).c_str(), c.data, c.length, pending.result.Get()));
    ASSERT_TRUE(pending.Wait());
    EXPECT_EQ(pending.Body(), c.expected);
  }
  std::string path = dir + "/posted.txt";
  Pending toFile;
  ASSERT_TRUE(download->PostToFile(Wide(server.Url("/echo")).c_str(), "a=b", 3, Wide(path).c_str(),
                                   toFile.result.Get()));
  ASSERT_TRUE(toFile.Wait());
  EXPECT_EQ(ReadFile(path), "POST\napplication/x-www-form-urlencoded\na=b");
}

TEST_F(HttpDownloadTest, RefusedArguments) {
  Pending pending;
  // Every call here is refused at once by returning false, and the result is never notified, which
  // the short wait confirms.
  EXPECT_FALSE(download->GetToBuffer(nullptr, pending.result.Get()));
  EXPECT_FALSE(download->PostToBuffer(u"http://127.0.0.1/", nullptr, 3, pending.result.Get()));
  EXPECT_FALSE(download->GetToFile(u"http://127.0.0.1/", nullptr, pending.result.Get()));
  EXPECT_FALSE(download->PostToFile(u"http://127.0.0.1/", "x", 1, nullptr, pending.result.Get()));
  EXPECT_FALSE(pending.Wait(50));
}

TEST_F(HttpDownloadTest, ANullResultObjectIsAccepted) {
  // A null result is accepted and the request still runs.
  ASSERT_TRUE(download->GetToBuffer(Wide(server.Url("/one")).c_str(), nullptr));
  // The request goes out even though nobody hears of its end.
  Pending after;
  ASSERT_TRUE(download->GetToBuffer(Wide(server.Url("/page")).c_str(), after.result.Get()));
  ASSERT_TRUE(after.Wait());
  // The two run side by side: give the first its moment to reach the server.
  bool seen = false;
  // Polls up to 6000 times 10 ms, one minute, because the second request can finish before the
  // first reaches the server.
  for (int i = 0; i < 6000 && !seen; ++i) {
    for (auto& request : server.Requests()) seen = seen || request.path == "/one";
    if (!seen) Sleep(10);
  }
  EXPECT_TRUE(seen);
}

TEST_F(HttpDownloadTest, NotificationByWindowMessage) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"QuorlaDownloadRequester";
  RegisterClassW(&wc);
  // HWND_MESSAGE makes a message-only window, so nothing is shown; DefWindowProcW handles anything
  // sent to it.
  HWND window = CreateWindowExW(0, u"QuorlaDownloadRequester", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                nullptr);
  auto result = MakeDeployed<IFAsyncResult>("Gravik.dll", u"CFAsyncResult");
  result->SetNotifyWindow(window, WM_USER + 5);
  result->SetUserData(31);
  ASSERT_TRUE(download->GetToBuffer(Wide(server.Url("/page")).c_str(), result.Get()));
  MSG msg{};
  bool got = false;
  // Up to 2000 rounds of 10 ms, twenty seconds, each woken early by a posted message; PeekMessageW
  // takes only WM_USER + 5 for this window.
  for (int i = 0; i < 2000 && !got; ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_POSTMESSAGE);
    got = PeekMessageW(&msg, window, WM_USER + 5, WM_USER + 5, PM_REMOVE);
  }
  ASSERT_TRUE(got);
  int status = 0, data = 0;
  result->GetResult(&status, nullptr);
  result->GetUserData(&data);
  EXPECT_EQ(status, 1);
  // The user data set before the request comes back unchanged after the notification.
  EXPECT_EQ(data, 31);
  DestroyWindow(window);
}

TEST_F(HttpDownloadTest, ManyRequestsFromSeveralThreads) {
  constexpr int kThreads = 4, kEach = 25;
  // All 100 Pending objects exist before any thread starts, so the vector is never resized while
  // threads index it.
  std::vector<std::unique_ptr<Pending>> pending(kThreads * kEach);
  for (auto& p : pending) p = std::make_unique<Pending>();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        EXPECT_TRUE(download->GetToBuffer(Wide(server.Url("/page")).c_str(), pending[t * kEach + i]->result.Get()));
    });
  for (auto& thread : threads) thread.join();
  for (auto& p : pending) {
    ASSERT_TRUE(p->Wait());
    EXPECT_EQ(p->Body(), "<html>price 99.00</html>");
  }
}

TEST_F(HttpDownloadTest, NothingOfABurstOfDownloadsOutlivesIt) {
  // Each round starts the worker (or wakes it) again and leaves it at rest.
  for (int round = 0; round < 2; ++round) {
    std::vector<CountingResult*> results;
    for (int i = 0; i < 20; ++i) {
      // Each CountingResult starts with the test's one reference; the download adds and drops its
      // own.
      results.push_back(new CountingResult);
      ASSERT_TRUE(download->GetToBuffer(Wide(server.Url("/page")).c_str(), results.back()));
    }
    DWORD worker = 0;
    for (CountingResult* result : results) {
      ASSERT_EQ(WaitForSingleObject(result->event, 20000), WAIT_OBJECT_0) << round;
      EXPECT_EQ(result->status, 1);
      // The thread of the last report is the one checked below for rest.
      worker = result->thread;
      // The object is deleted once the download has also released its reference.
      result->Release();
    }
    // The download objects and buffers were Gravik's last objects.
    S_COM::ISModule* gravik = DeployedModule("Gravik.dll");
    ASSERT_TRUE(gravik);
    bool released = false;
    // Up to 1500 polls of 10 ms, fifteen seconds, for Gravik.dll to report that nothing of it is
    // still alive.
    for (int i = 0; i < 1500 && !released; ++i) {
      released = gravik->CanUnloadNow();
      if (!released) Sleep(10);
    }
    EXPECT_TRUE(released) << "round " << round << ": a download object outlived its request";
    EXPECT_TRUE(AwaitNoThreadNamed(quorla::kNetworkThreadName)) << "round " << round << ": the network thread stayed";
    EXPECT_TRUE(AwaitThreadAtRest(worker)) << "round " << round << ": the download worker keeps waking";
  }
}

}  // namespace
