// The ending signals (SIGTERM, SIGHUP, SIGINT) reach a program's
// user-interface thread as the platform's log-off: every top-level window
// is asked, then told, from the thread's loop; what the program does not
// end itself the layer ends. A second signal during the end ends the
// process at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The probe program, its output read line by line.
class Probe {
 public:
  explicit Probe(const std::string& mode) {
    int out[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string program = std::string(QUORLA_TEST_DIR) + "/session_end_probe";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(mode.c_str()), nullptr};
    EXPECT_EQ(posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    m_out = out[0];
  }
  ~Probe() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    close(m_out);
  }

  // The next line, or nothing when none comes within the time-out or the
  // probe's output ended.
  std::optional<std::string> Line(std::chrono::milliseconds timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const size_t end = m_buffer.find('\n');
      if (end != std::string::npos) {
        std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd wait{m_out, POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[256];
      const ssize_t n = read(m_out, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      m_buffer.append(chunk, static_cast<size_t>(n));
    }
  }
  // Every line until the output ends.
  std::vector<std::string> Rest() {
    std::vector<std::string> lines;
    while (auto line = Line()) lines.push_back(*line);
    return lines;
  }
  void Signal(int number) { kill(m_pid, number); }
  // The exit code: the status, or 128 + the signal that ended it; -1 when
  // it still runs after a minute.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      usleep(10000);
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
  std::string m_buffer;
};

TEST(SessionEndTest, AnEndingSignalAsksThenTellsEachTopLevelWindowOnItsThread) {
  struct Case {
    const char* name;
    int signal;
    const char* mode;
    int exitCode;
  } const cases[] = {
      {"SIGTERM, the windows return", SIGTERM, "returns", 128 + SIGTERM},
      {"SIGHUP (a log-out)", SIGHUP, "returns", 128 + SIGHUP},
      {"SIGINT (Ctrl+C)", SIGINT, "returns", 128 + SIGINT},
      {"the program ends itself in WM_ENDSESSION", SIGTERM, "ends", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe(c.mode);
    ASSERT_EQ(probe.Line(), "ready");
    probe.Signal(c.signal);
    const std::vector<std::string> lines = probe.Rest();
    // Both top-level windows asked (the default answer lets the end go
    // on), then told, in either order; lParam is ENDSESSION_LOGOFF; the
    // child and the message-only window hear nothing. A program that ends
    // itself in A's WM_ENDSESSION says nothing after it.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::multiset<std::string>(lines.begin(), lines.begin() + 2),
              (std::multiset<std::string>{"A query 0 80000000 1 1", "B query 0 80000000 1 1"}));
    const std::multiset<std::string> told(lines.begin() + 2, lines.end());
    if (c.exitCode == 5) {
      EXPECT_EQ(lines.back(), "A end 1 80000000 0 1");
      EXPECT_EQ(told.count("A end 1 80000000 0 1"), 1u);
      EXPECT_LE(told.size(), 2u);
    } else {
      EXPECT_EQ(told, (std::multiset<std::string>{"A end 1 80000000 0 1", "B end 1 80000000 0 1"}));
    }
    EXPECT_EQ(probe.Wait(), c.exitCode);
  }
}

TEST(SessionEndTest, ASecondSignalDuringTheEndEndsTheProcessAtOnce) {
  Probe probe("hangs");
  ASSERT_EQ(probe.Line(), "ready");
  probe.Signal(SIGTERM);
  for (std::optional<std::string> line; (line = probe.Line()) != "A end 1 80000000 0 1";) {
    ASSERT_TRUE(line) << "A's end never came";
  }
  // The program hangs in its end (a save that waits); a second signal of
  // any of the three ends it, nothing more of it running.
  probe.Signal(SIGINT);
  EXPECT_EQ(probe.Rest(), std::vector<std::string>{});
  EXPECT_EQ(probe.Wait(), 128 + SIGINT);
}

}  // namespace
