/*
 * Tests the internet functions against a local HTTP test server that serves a patterned icon,
 * error statuses, an empty body, redirects (one leading to a file address), a response that
 * stalls, and routes that echo request headers. Each test opens a session in SetUp, and Fetch
 * drives one download through open, status query, reads until a zero-byte read, and close,
 * recording each result. The tests cover status and body handling, refused schemes and ports, the
 * stall limit, closing a running download, plain threads without message loops, the agent and
 * language headers, and the error left by each bad handle or argument.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "http_test_server.h"
#include "utf.h"
#include "win/last_error.h"
#include "win/urlmon.h"
#include "win/wininet.h"

namespace {

using quorla::testing::HttpTestServer;
using quorla::testing::PatternBytes;

constexpr DWORD kOpenFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_TRANSFER_BINARY;
// Pins the combined value of the two flags at compile time, so a changed header constant fails the
// build here rather than in the flag check.
static_assert(kOpenFlags == 0x80000002);

std::u16string Wide(const std::string& text) { return quorla::Utf8ToUtf16(text); }

// What one download gave: the open's error (0 when it opened), the status,
// the body and the size of each read.
struct Fetched {
  DWORD openError = 0;
  DWORD status = 0;
  std::string body;
  std::vector<DWORD> reads;
  DWORD readError = 0;
};

// The block is the largest amount a single read may return; with the default of 1024, a 3000-byte
// body comes back in at least three reads (1024, 1024, 952).
Fetched Fetch(HINTERNET session, const std::string& url, DWORD block = 1024) {
  Fetched result;
  HINTERNET file = InternetOpenUrlW(session, Wide(url).c_str(), nullptr, 0, kOpenFlags, 1);
  if (!file) {
    result.openError = GetLastError();
    return result;
  }
  // Set to the size of a DWORD, so a successful query must leave it exactly that size.
  DWORD size = sizeof result.status;
  EXPECT_TRUE(HttpQueryInfoW(file, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &result.status, &size, nullptr));
  EXPECT_EQ(size, sizeof(DWORD));
  std::vector<char> buffer(block);
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(file, buffer.data(), block, &read)) {
      result.readError = GetLastError();
      break;
    }
    // A zero-byte read that succeeds is the end of the body; a failing read records its error and
    // ends the loop too.
    if (read == 0) break;
    result.reads.push_back(read);
    result.body.append(buffer.data(), read);
  }
  EXPECT_TRUE(InternetCloseHandle(file));
  return result;
}

// A port on which nothing listens.
int ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Binding to port 0 lets the system pick a free port; once the socket is closed, nothing listens
  // on that port.
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

class WinInetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    icon_ = PatternBytes(3000);
    server_.ServeBody("/favicon.ico", icon_, 200, "image/x-icon");
    server_.ServeBody("/missing.ico", "not here", 404);
    server_.ServeBody("/broken.ico", "server error", 500);
    server_.ServeBody("/empty.ico", "", 200);
    // Redirect targets: a 404 page (the fetch reports the final status), the icon through a 301,
    // and a file address that must be refused as a scheme.
    server_.ServeRedirect("/to-missing", "/missing.ico");
    server_.ServeRedirect("/to-icon", "/favicon.ico", 301);
    server_.ServeRedirect("/to-file", "file:///etc/hostname");
    server_.ServeStalled("/stalled.ico");
    server_.Route("/agent", [](const quorla::testing::HttpRequest& request, quorla::testing::HttpResponder& out) {
      out.Respond(200, request.Header("user-agent"), "text/plain");
    });
    server_.Route("/language", [](const quorla::testing::HttpRequest& request, quorla::testing::HttpResponder& out) {
      out.Respond(200, request.Header("accept-language"), "text/plain");
    });
    ASSERT_TRUE(server_.Start());
    session_ = InternetOpenW(u"QuorlaTest", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    ASSERT_NE(session_, nullptr);
  }
  void TearDown() override {
    if (session_) {
      EXPECT_TRUE(InternetCloseHandle(session_));
    }
    // Sets both transfer limits back to 0 after each test, so a limit one test sets does not reach
    // the next.
    quorla::SetUrlTransferLimits(0, 0);
  }

  HttpTestServer server_;
  std::string icon_;
  HINTERNET session_ = nullptr;
};

TEST_F(WinInetTest, StatusesAndBodies) {
  struct Case {
    const char* path;
    DWORD status;
    bool bodyIsIcon;
  } cases[] = {
      {"/favicon.ico", 200, true},  {"/missing.ico", 404, false}, {"/broken.ico", 500, false},
      {"/to-missing", 404, false},  {"/to-icon", 200, true},       {"/empty.ico", 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Fetched got = Fetch(session_, server_.Url(c.path));
    EXPECT_EQ(got.openError, 0u);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.readError, 0u);
    if (c.bodyIsIcon) {
      EXPECT_EQ(got.body, icon_);
      EXPECT_GE(got.reads.size(), 3u);  // 3000 bytes in blocks of at most 1024
      for (DWORD read : got.reads) EXPECT_LE(read, 1024u);
    }
  }
}

TEST_F(WinInetTest, RefusedAddressesFailWithTheirErrors) {
  struct Case {
    std::string url;
    DWORD error;
  } cases[] = {
      {"file:///etc/hostname", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"FILE:///etc/hostname", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"ftp://127.0.0.1/x", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"about:blank", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {server_.Url("/to-file"), ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/favicon.ico", ERROR_INTERNET_CANNOT_CONNECT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Fetched got = Fetch(session_, c.url);
    EXPECT_EQ(got.openError, c.error);
    EXPECT_TRUE(got.body.empty());
  }
}

TEST_F(WinInetTest, StalledServerFailsAfterTheLimitAndTheNextRequestRuns) {
  // The server stalls until it stops: only the limit ends the read.
  quorla::SetUrlTransferLimits(400, 0);
  Fetched stalled = Fetch(session_, server_.Url("/stalled.ico"));
  EXPECT_EQ(stalled.openError, 0u);
  EXPECT_EQ(stalled.status, 200u);
  // The open succeeds because the status line arrived; only the later read hits the limit.
  EXPECT_EQ(stalled.readError, ERROR_INTERNET_TIMEOUT);

  // The same session must still work after a timed-out download.
  Fetched next = Fetch(session_, server_.Url("/favicon.ico"));
  EXPECT_EQ(next.status, 200u);
  EXPECT_EQ(next.body, icon_);
}

TEST_F(WinInetTest, ClosingARunningDownloadEndsItAtOnce) {
  // A stall limit of a day, and a server that stalls until it stops: closing
  // that waited for the transfer would wait until the test's time-out.
  quorla::SetUrlTransferLimits(24 * 3600 * 1000, 0);
  HINTERNET file = InternetOpenUrlW(session_, Wide(server_.Url("/stalled.ico")).c_str(), nullptr, 0, kOpenFlags, 1);
  ASSERT_NE(file, nullptr);
  // The session is closed too and cleared, so TearDown does not close it a second time.
  EXPECT_TRUE(InternetCloseHandle(file));
  EXPECT_TRUE(InternetCloseHandle(session_));
  session_ = nullptr;
}

TEST_F(WinInetTest, EachThreadBlocksOnItsOwnWithoutAMessageLoop) {
  // Two plain threads, none of which ever looks at a message queue.
  std::vector<Fetched> results(2);
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&, i] {
      HINTERNET session = InternetOpenW(u"QuorlaTest", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
      // A block of 700 splits the 3000 bytes into at least five reads (four of 700, one of 200).
      results[i] = Fetch(session, server_.Url("/favicon.ico"), 700);
      InternetCloseHandle(session);
    });
  }
  for (auto& thread : threads) thread.join();
  for (const Fetched& got : results) {
    EXPECT_EQ(got.status, 200u);
    EXPECT_EQ(got.body, icon_);
  }
}

TEST_F(WinInetTest, TheSessionsAgentIsTheUserAgent) {
  // The /agent route echoes the User-Agent header, which must be the agent string given to
  // InternetOpenW.
  EXPECT_EQ(Fetch(session_, server_.Url("/agent")).body, "QuorlaTest");
}

TEST_F(WinInetTest, IconsAreAskedForInSimplifiedChinese) {
  EXPECT_EQ(Fetch(session_, server_.Url("/language")).body, "zh-CN,zh;q=0.9");
}

TEST_F(WinInetTest, BadHandlesAndArgumentsFailWithTheirErrors) {
  HINTERNET file = InternetOpenUrlW(session_, Wide(server_.Url("/favicon.ico")).c_str(), nullptr, 0, kOpenFlags, 1);
  ASSERT_NE(file, nullptr);
  DWORD value = 0, size = sizeof value, read = 0;
  char buffer[16];
  int foreign = 0;
  HINTERNET session = session_;
  struct Case {
    const char* what;
    std::function<bool()> call;  // true when the call succeeded
    DWORD error;
  } cases[] = {
      {"open on a download handle",
       [&] { return InternetOpenUrlW(file, u"http://127.0.0.1/", nullptr, 0, kOpenFlags, 1) != nullptr; },
       ERROR_INTERNET_INCORRECT_HANDLE_TYPE},
      {"open on a foreign value",
       [&] { return InternetOpenUrlW(&foreign, u"http://127.0.0.1/", nullptr, 0, 0, 1) != nullptr; },
       ERROR_INVALID_HANDLE},
      {"unknown open flag",
       [&] { return InternetOpenUrlW(session, u"http://127.0.0.1/", nullptr, 0, 0x100, 1) != nullptr; },
       ERROR_INVALID_PARAMETER},
      {"extra headers",
       [&] { return InternetOpenUrlW(session, u"http://127.0.0.1/", u"X: y", 4, 0, 1) != nullptr; },
       ERROR_INVALID_PARAMETER},
      {"read from a session", [&] { return InternetReadFile(session, buffer, sizeof buffer, &read) != FALSE; },
       ERROR_INTERNET_INCORRECT_HANDLE_TYPE},
      {"read nothing", [&] { return InternetReadFile(file, buffer, 0, &read) != FALSE; }, ERROR_INVALID_PARAMETER},
      {"another query", [&] { return HttpQueryInfoW(file, 1, &value, &size, nullptr) != FALSE; },
       ERROR_HTTP_INVALID_QUERY_REQUEST},
      {"a short buffer",
       [&] {
         // Two bytes is less than a DWORD, so the call must fail and report the size it needs.
         size = 2;
         return HttpQueryInfoW(file, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) != FALSE;
       },
       ERROR_INSUFFICIENT_BUFFER},
      {"close a foreign value", [&] { return InternetCloseHandle(&foreign) != FALSE; }, ERROR_INVALID_HANDLE},
      {"direct access", [&] { return InternetOpenW(u"x", 1, nullptr, nullptr, 0) != nullptr; },
       ERROR_INVALID_PARAMETER},
      {"a named proxy", [&] { return InternetOpenW(u"x", 0, u"proxy:8080", nullptr, 0) != nullptr; },
       ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before each call, so a stale error cannot pass for the expected one.
    SetLastError(0);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(size, sizeof(DWORD));  // the short buffer learnt the size it needs
  EXPECT_TRUE(InternetCloseHandle(file));
  EXPECT_FALSE(InternetCloseHandle(file));  // closed once only
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
