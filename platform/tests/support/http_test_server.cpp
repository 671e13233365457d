#include "http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace quorla::testing {
namespace {

// Unknown codes get the generic phrase "Status".
const char* ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

std::string Lower(std::string text) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Strips leading spaces and tabs and trailing spaces, tabs and CR; an all-blank text gives an
// empty string.
std::string Trim(const std::string& text) {
  size_t a = text.find_first_not_of(" \t");
  size_t b = text.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// Reads one request; false on a malformed or cut request.
bool ReadRequest(int socket, HttpRequest& request) {
  std::string data;
  char buffer[65536];
  size_t headerEnd;
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = recv(socket, buffer, sizeof buffer, 0);
    // Fails on a closed peer or a recv error, and once more than 1 MiB (1 << 20 bytes) has
    // gathered without the end of the headers.
    if (n <= 0 || data.size() > (1u << 20)) return false;
    data.append(buffer, static_cast<size_t>(n));
  }
  std::string head = data.substr(0, headerEnd);
  // Bytes read past the blank line are the start of the body.
  std::string rest = data.substr(headerEnd + 4);
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  // For "GET /a?b=1 HTTP/1.1" the spaces lie at 3 and 10, giving the target "/a?b=1", the path
  // "/a" and the query "b=1".
  size_t sp1 = requestLine.find(' ');
  size_t sp2 = requestLine.find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
  request.method = requestLine.substr(0, sp1);
  std::string target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  size_t q = target.find('?');
  request.path = target.substr(0, q);
  if (q != std::string::npos) request.query = target.substr(q + 1);
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    size_t colon = line.find(':');
    // Names are trimmed and lowercased, a repeated header keeps its last value, and lines without
    // a colon are ignored.
    if (colon != std::string::npos) request.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
    pos = end + 2;
  }
  // A missing or non-numeric Content-Length gives 0 and an empty body; only Content-Length frames
  // a request body.
  size_t length = std::strtoul(request.Header("content-length").c_str(), nullptr, 10);
  while (rest.size() < length) {
    ssize_t n = recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    rest.append(buffer, static_cast<size_t>(n));
  }
  // Bytes beyond the declared length are dropped.
  request.body = rest.substr(0, length);
  return true;
}

std::string Gzip(const std::string& body) {
  z_stream z{};
  // Window bits 15 + 16 make zlib write a gzip wrapper rather than a zlib one.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // deflateBound plus a margin leaves room for the whole output in one Z_FINISH call, and resize
  // keeps just the bytes written.
  std::string out(deflateBound(&z, body.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  z.avail_in = static_cast<uInt>(body.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string ChunkOf(const std::string& data) {
  char size[32];
  // The size line is hexadecimal: 65536 bytes give "10000\r\n", and empty data gives the
  // terminating "0\r\n\r\n".
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return size + data + "\r\n";
}

}  // namespace

std::string PatternBytes(size_t n) {
  std::string bytes(n, '\0');
  // Fills the string with lowercase letters that repeat the same way on every run; i / 251 shifts
  // the cycle, so i = 0 gives 'a', 1 gives 'h' and 251 gives 'q'.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return bytes;
}

bool HttpResponder::Send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // Checked before each partial send so a handler stops once Stop has begun; Stop also shuts the
    // socket down, which makes a blocked send fail.
    if (server_.Stopping()) return false;
    ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool HttpResponder::Respond(int status, const std::string& body, const std::string& contentType,
                            const std::string& extraHeaders) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) + "\r\n";
  if (!contentType.empty()) head += "Content-Type: " + contentType + "\r\n";
  // Every response closes the connection and states its length; each line of extraHeaders must end
  // with CRLF, since it goes just before the blank line.
  head += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n";
  return Send(head + body);
}

// True when the whole pause passed; false as soon as Stop sets stopping_.
bool HttpResponder::Pause(int milliseconds) { return !server_.WaitForStop(milliseconds); }

HttpTestServer::HttpTestServer() = default;

// Stops first so that every thread using this object is joined before its members are destroyed.
HttpTestServer::~HttpTestServer() { Stop(); }

// A path routed again replaces its earlier handler.
void HttpTestServer::Route(const std::string& path, HttpHandler handler) { routes_[path] = std::move(handler); }

void HttpTestServer::ServeBody(const std::string& path, const std::string& body, int status,
                               const std::string& contentType) {
  Route(path, [=](const HttpRequest&, HttpResponder& out) { out.Respond(status, body, contentType); });
}

void HttpTestServer::ServeGzip(const std::string& path, const std::string& body) {
  // Compressed once, when the route is added, not on each request.
  std::string packed = Gzip(body);
  Route(path, [packed](const HttpRequest&, HttpResponder& out) {
    out.Respond(200, packed, "text/html", "Content-Encoding: gzip\r\n");
  });
}

void HttpTestServer::ServeSlow(const std::string& path, const std::string& body, size_t pieceSize, int pauseMs) {
  Route(path, [=](const HttpRequest&, HttpResponder& out) {
    // The headers go out at once; then each piece follows a pause, so a 10-byte body in 4-byte
    // pieces is sent as 4, 4 and 2 bytes.
    if (!out.Send("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\nConnection: close\r\n\r\n"))
      return;
    for (size_t at = 0; at < body.size(); at += pieceSize) {
      if (!out.Pause(pauseMs) || !out.Send(body.substr(at, pieceSize))) return;
    }
  });
}

void HttpTestServer::ServeStalled(const std::string& path) {
  Route(path, [](const HttpRequest&, HttpResponder& out) {
    // Declares 100000 bytes but sends only "first part", then holds the connection open until
    // Stop.
    if (!out.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\nfirst part")) return;
    while (out.Pause(1000)) {
    }
  });
}

void HttpTestServer::ServeEcho(const std::string& path) {
  Route(path, [](const HttpRequest& request, HttpResponder& out) {
    out.Respond(200, request.method + "\n" + request.Header("content-type") + "\n" + request.body, "text/plain");
  });
}

void HttpTestServer::ServeRedirect(const std::string& path, const std::string& location, int status) {
  Route(path, [=](const HttpRequest&, HttpResponder& out) {
    out.Respond(status, "<a href=\"" + location + "\">moved</a>", "text/html", "Location: " + location + "\r\n");
  });
}

void HttpTestServer::ServeUnauthorized(const std::string& path, const std::string& body) {
  Route(path, [=](const HttpRequest&, HttpResponder& out) {
    out.Respond(401, body, "text/html", "WWW-Authenticate: Basic realm=\"quorla\"\r\n");
  });
}

void HttpTestServer::ServeCutShort(const std::string& path, size_t declared, size_t sent) {
  Route(path, [=](const HttpRequest&, HttpResponder& out) {
    // The client sees the connection close after sent of the declared bytes.
    out.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(declared) + "\r\nConnection: close\r\n\r\n" +
             PatternBytes(sent));
  });
}

void HttpTestServer::ServeCutShortChunked(const std::string& path, size_t sent) {
  Route(path, [=](const HttpRequest&, HttpResponder& out) {
    out.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + ChunkOf(PatternBytes(sent)));
    // No terminating zero-size chunk: the connection just closes.
  });
}

void HttpTestServer::ServeEndless(const std::string& path) {
  Route(path, [](const HttpRequest&, HttpResponder& out) {
    if (!out.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n")) return;
    std::string chunk = ChunkOf(PatternBytes(64 * 1024));
    // Repeats 64 KiB chunks until a send fails, when the client goes away or Stop begins.
    while (out.Send(chunk)) {
    }
  });
}

bool HttpTestServer::Start() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return false;
  int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname reads back into port_.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 4096) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener_);
    listener_ = -1;
    return false;
  }
  port_ = ntohs(address.sin_port);
  // Started only after port_ is known, so Url is right as soon as Start returns true.
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void HttpTestServer::Stop() {
  // Makes Stop a no-op after an earlier Stop or a failed Start.
  if (listener_ < 0) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
    // Done under the lock so the acceptor cannot register a socket that escapes the shutdown;
    // shutting down wakes threads blocked in recv or send.
    for (int socket : openSockets_) shutdown(socket, SHUT_RDWR);
  }
  // Wakes handlers waiting in Pause.
  stopped_.notify_all();
  shutdown(listener_, SHUT_RDWR);
  // The acceptor polls with a 100 ms time-out and checks stopping_, so the join ends soon after.
  if (acceptor_.joinable()) acceptor_.join();
  close(listener_);
  listener_ = -1;
  std::map<std::uint64_t, std::thread> running;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The map is taken under the lock but joined outside it, because each finishing thread needs
    // the lock at its end in Serve.
    running.swap(connections_);
  }
  for (auto& [key, connection] : running) connection.join();
  // Joins threads that moved themselves to ended_ before the map was taken.
  JoinEnded();
}

void HttpTestServer::JoinEnded() {
  std::vector<std::thread> ended;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Joined outside the lock for the same reason as in Stop.
    ended.swap(ended_);
  }
  for (auto& connection : ended) connection.join();
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpRequest> HttpTestServer::Requests() {
  std::lock_guard<std::mutex> guard(lock_);
  // Gives a copy, so callers can read it while connections keep recording.
  return requests_;
}

void HttpTestServer::AcceptLoop() {
  while (!stopping_) {
    // Joins the connection threads that have finished since the last round.
    JoinEnded();
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0) continue;
    int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    int on = 1;
    // TCP_NODELAY sends small writes, such as ServeSlow's pieces, at once.
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::lock_guard<std::mutex> guard(lock_);
    // Checked again under the lock: Stop has already shut down the registered sockets, so a socket
    // accepted now is closed here instead.
    if (stopping_) {
      close(socket);
      break;
    }
    openSockets_.push_back(socket);
    // Under the lock, so the thread finds itself in the map when it ends.
    const std::uint64_t key = nextKey_++;
    connections_.emplace(key, std::thread([this, socket, key] { Serve(socket, key); }));
  }
}

void HttpTestServer::Serve(int socket, std::uint64_t key) {
  HttpRequest request;
  // A malformed or cut request gets no answer and is not recorded.
  if (ReadRequest(socket, request)) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      // Recorded before the handler runs, so Requests shows it even while a response is still
      // streaming.
      requests_.push_back(request);
    }
    HttpResponder responder(socket, *this);
    // Matched on the path alone; the query plays no part.
    auto route = routes_.find(request.path);
    if (route != routes_.end()) {
      route->second(request, responder);
    } else {
      responder.Respond(404, "<html><body>no such page</body></html>");
    }
  }
  std::lock_guard<std::mutex> guard(lock_);
  // Removed under the lock before closing, so Stop never shuts down a descriptor number that has
  // already been closed.
  std::erase(openSockets_, socket);
  ::shutdown(socket, SHUT_RDWR);
  close(socket);
  // Handed to the acceptor (or Stop) to join; Stop may have taken the map
  // already, and then joins this thread itself.
  auto self = connections_.find(key);
  // Missing when Stop has already taken the map; Stop then joins this thread itself.
  if (self != connections_.end()) {
    ended_.push_back(std::move(self->second));
    connections_.erase(self);
  }
}

bool HttpTestServer::WaitForStop(int milliseconds) {
  std::unique_lock<std::mutex> lock(lock_);
  // wait_for gives the predicate's value, true only when stopping_ was set before the time ran
  // out.
  return stopped_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return stopping_.load(); });
}

}  // namespace quorla::testing
