/*
 * Proves that a display number belongs to a given X server process and holds a client connection
 * to it. It connects a non-blocking Unix stream socket to the display's abstract address, retrying
 * while the server's accept queue is full. It then checks through SO_PEERCRED that the peer is the
 * expected pid, sends the X set-up greeting, and keeps the connection only if the first answer
 * byte is 1. The DisplayOwner takes the descriptor right after the socket is made, so every
 * failing return closes it through the destructor.
 */
#include "display_owner.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <thread>

namespace quorla_desktop {
namespace {

// Reads errno at the time of the call, so it must run before anything else can change errno.
std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Waits for the first byte of the server's answer to a greeting.
bool ReadAnswer(int fd, std::chrono::milliseconds timeout, unsigned char* answer) {
  // The deadline is fixed once, so retries after EINTR or EAGAIN never stretch the total wait
  // beyond the time-out.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      errno = ETIMEDOUT;
      return false;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return false;
    // An interrupted poll or a poll that timed out loops back, and the next round reports
    // ETIMEDOUT once the deadline has passed.
    if (ready <= 0) continue;
    const ssize_t n = ::read(fd, answer, 1);
    if (n == 1) return true;
    // End of stream before any byte means the server closed the connection, reported as
    // ECONNRESET.
    if (n == 0) {
      errno = ECONNRESET;
      return false;
    }
    // The socket is non-blocking, so a read after a wake-up may still give EAGAIN, which is
    // retried like EINTR.
    if (errno != EINTR && errno != EAGAIN) return false;
  }
}

}  // namespace

std::unique_ptr<DisplayOwner> DisplayOwner::Connect(const std::string& number, pid_t server,
                                                    std::chrono::milliseconds timeout, std::string* error) {
  const std::string where = "display :" + number;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    if (error) *error = Reason("socket");
    return nullptr;
  }
  // Made before connecting so each later nullptr return closes the descriptor.
  std::unique_ptr<DisplayOwner> owner(new DisplayOwner(fd));

  const std::string name = "/tmp/.X11-unix/X" + number;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The value-initialised address leaves sun_path[0] as the zero byte, and the name is copied
  // without a terminator.
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // abstract: a leading zero byte
  // Abstract names are matched by exact length, so the length counts the zero byte and the name
  // only; for number "0", the 17-byte name gives offsetof + 18.
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  // A full queue of connections to accept makes a non-blocking connect
  // fail at once with EAGAIN: try again until the time-out.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    // Any other error, such as no listener, fails at once.
    if ((errno != EAGAIN && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      if (error) *error = Reason(where + " takes no connection");
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  ucred peer{};
  socklen_t peerSize = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0) {
    if (error) *error = Reason("the process serving " + where);
    return nullptr;
  }
  if (peer.pid != server) {
    if (error)
      *error = where + " is served by process " + std::to_string(peer.pid) + ", not by the desktop's server " +
               std::to_string(server);
    return nullptr;
  }

  // The connection set-up of the X protocol, least significant byte first,
  // version 11.0, no authorisation.
  const unsigned char greeting[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE, and a short send
  // counts as failure.
  if (::send(fd, greeting, sizeof greeting, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof greeting)) {
    if (error) *error = Reason("greeting " + where);
    return nullptr;
  }
  unsigned char answer = 0;
  // The answer gets a full time-out of its own, separate from the connect deadline.
  if (!ReadAnswer(fd, timeout, &answer)) {
    if (error) *error = Reason(where + " did not answer a client");
    return nullptr;
  }
  // In the X protocol an answer byte of 1 means success; any other value is a refusal.
  if (answer != 1) {
    if (error) *error = where + " refused a client (answer " + std::to_string(answer) + ")";
    return nullptr;
  }
  return owner;
}

DisplayOwner::~DisplayOwner() { ::close(fd_); }

}  // namespace quorla_desktop
