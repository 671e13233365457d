#pragma once
// The processes a program's web engine started, read from /proc: every
// descendant of the program, and among them the page processes (the
// engine's renderers).
#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace quorla_test {

// A file of /proc, whole; empty when the process went (reading may then
// fail halfway, with ESRCH).
inline std::string ReadProcFile(pid_t pid, const char* name) {
  std::string text;
  const int fd = ::open(("/proc/" + std::to_string(pid) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  ::close(fd);
  return text;
}

// The parent and state of a process; false when it is gone.
inline bool ReadProcessStat(pid_t pid, pid_t* parent, char* state) {
  const std::string text = ReadProcFile(pid, "stat");
  // The command name stands in parentheses and may hold anything.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 1));
  long ppid = 0;
  rest >> *state >> ppid;
  *parent = static_cast<pid_t>(ppid);
  return static_cast<bool>(rest);
}

// Alive and not yet a zombie.
inline bool ProcessRuns(pid_t pid) {
  pid_t parent = 0;
  char state = 0;
  return ReadProcessStat(pid, &parent, &state) && state != 'Z' && state != 'X';
}

inline std::set<pid_t> DescendantsOf(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  if (DIR* proc = ::opendir("/proc")) {
    while (dirent* entry = ::readdir(proc)) {
      char* end = nullptr;
      const long pid = std::strtol(entry->d_name, &end, 10);
      pid_t parent = 0;
      char state = 0;
      if (*end == '\0' && pid > 0 && ReadProcessStat(static_cast<pid_t>(pid), &parent, &state) && state != 'Z')
        children.emplace(parent, static_cast<pid_t>(pid));
    }
    ::closedir(proc);
  }
  std::set<pid_t> found;
  std::set<pid_t> next{root};
  while (!next.empty()) {
    const pid_t parent = *next.begin();
    next.erase(next.begin());
    auto [from, to] = children.equal_range(parent);
    for (auto it = from; it != to; ++it)
      if (found.insert(it->second).second) next.insert(it->second);
  }
  return found;
}

// The engine starts its page processes (renderers) from its zygote, and a
// page process keeps the zygote's command line until it first loads a page.
inline bool IsPageProcess(pid_t pid) {
  pid_t parent = 0;
  char state = 0;
  if (!ReadProcessStat(pid, &parent, &state)) return false;
  return ReadProcFile(pid, "cmdline").find("--type=renderer") != std::string::npos ||
         ReadProcFile(parent, "cmdline").find("--type=zygote") != std::string::npos;
}

inline std::set<pid_t> PageProcessesOf(pid_t root) {
  std::set<pid_t> pages;
  for (pid_t pid : DescendantsOf(root))
    if (IsPageProcess(pid)) pages.insert(pid);
  return pages;
}

inline std::set<pid_t> Without(const std::set<pid_t>& all, const std::set<pid_t>& old) {
  std::set<pid_t> rest;
  for (pid_t pid : all)
    if (!old.count(pid)) rest.insert(pid);
  return rest;
}

}  // namespace quorla_test
