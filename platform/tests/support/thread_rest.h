#pragma once
// Whether a thread of this process is at rest: blocked without a time-out,
// so that it is not scheduled at all. Read from the kernel's count of the
// thread's context switches: a thread that polls, however briefly, adds to
// it at every wake; one that sleeps without a time-out never does.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "win/types.h"

// Voluntary plus involuntary switches of thread tid so far; -1 when the
// thread does not exist (any more).
inline long long ContextSwitchesOf(DWORD tid) {
  std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
  if (!status) return -1;
  long long total = 0;
  bool found = false;
  std::string line;
  while (std::getline(status, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    if (key == "voluntary_ctxt_switches" || key == "nonvoluntary_ctxt_switches") {
      total += std::stoll(line.substr(colon + 1));
      found = true;
    }
  }
  return found ? total : -1;
}

// Waits up to bound for the thread to be seen switching not once in a
// quiet spell of 300 ms (several wakes of a 30 ms poll, however late the
// machine lets them come). False when it never was, or the thread is gone.
inline bool AwaitThreadAtRest(DWORD tid, std::chrono::milliseconds bound = std::chrono::seconds(15)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  long long before = ContextSwitchesOf(tid);
  while (before >= 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long long after = ContextSwitchesOf(tid);
    if (after == before) return true;
    before = after;
  }
  return false;
}

// Waits up to bound for the thread to be scheduled again at least once.
inline bool AwaitThreadWakes(DWORD tid, std::chrono::milliseconds bound = std::chrono::seconds(15)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  const long long before = ContextSwitchesOf(tid);
  while (before >= 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ContextSwitchesOf(tid) != before) return true;
  }
  return false;
}

// Whether a thread of this process carries name (its comm) right now.
inline bool AnyThreadNamed(const std::string& name) {
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    if (std::getline(comm, line) && line == name) return true;
  }
  return false;
}

// Waits up to bound for no thread of this process to carry name.
inline bool AwaitNoThreadNamed(const std::string& name, std::chrono::milliseconds bound = std::chrono::seconds(15)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (AnyThreadNamed(name)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
