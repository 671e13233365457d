/*
 * Turns end signals into bytes that a loop can read. ListenForEndSignals makes the pipe and
 * installs OnEndSignal once, the handler writes the first signal's number into the pipe, and
 * TakeEndSignal drains the reading end.
 */
#include "end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace quorla {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

std::atomic<int> g_ending{0};  // the signal that started the end; 0 before
int g_pipe[2] = {-1, -1};
pid_t g_owner = 0;
static_assert(std::atomic<int>::is_always_lock_free, "touched in a signal handler");

void OnEndSignal(int number) {
  if (::getpid() != g_owner) {
    // A child forked without a new program: the signal is its own.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(number, &standard, nullptr);
    ::raise(number);
    return;
  }
  // exchange records this signal and reports whether one came before in a single atomic step, so
  // of two signals only one can start the end.
  if (g_ending.exchange(number) != 0) ::_exit(128 + number);
  // write may change errno, which the interrupted code could be reading.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] ssize_t written = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

int ListenForEndSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      g_pipe[0] = g_pipe[1] = -1;
      return;
    }
    g_owner = ::getpid();
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kEndSignals) ::sigaction(number, &action, nullptr);
  });
  return g_pipe[0];
}

int TakeEndSignal(int fd) {
  unsigned char byte = 0;
  int taken = 0;
  // The pipe does not block, so this reads until it is empty and keeps only the first byte.
  while (::read(fd, &byte, 1) == 1) {
    if (!taken) taken = byte;
  }
  return taken;
}

}  // namespace quorla
