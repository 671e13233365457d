#pragma once
// The per-user folder where the user's processes meet: named-mutex lock
// files, each process's list of top-level windows, its liveness lock and its
// message socket. It is `$XDG_RUNTIME_DIR/quorla`, else `/tmp/quorla-<uid>`,
// made with mode 0700 when missing. A folder that is a symbolic link, belongs
// to another user or is open to others is refused: another user could read
// window titles from it or plant files in it.
//
// The environment is read on every call, so any thread may call these at
// any time.
#include <memory>
#include <string>
#include <utility>

#include "win/types.h"

namespace quorla {

// The folder, ready to use, or an empty text when it is refused or cannot be
// made; then *error (when given) is the platform's error code.
std::string RuntimeFolder(DWORD* error = nullptr);

// The checks and the making of RuntimeFolder for one given path (the parent
// must exist). True when the path is a directory of the calling user, not a
// symbolic link, with mode 0700.
bool PrepareRuntimeFolder(const std::string& path, DWORD* error = nullptr);

// The folder held open, for opening files inside it (openat) without
// naming it again: whatever happens to its path later, they open in the
// folder that was checked. Kept for the process, so asking again and again
// (a named mutex tested every second) costs no work on the file system for
// the folder itself; a folder that was removed since, or another path in the environment, is
// checked and opened anew.
class RuntimeDirectory {
 public:
  RuntimeDirectory(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~RuntimeDirectory();
  RuntimeDirectory(const RuntimeDirectory&) = delete;
  RuntimeDirectory& operator=(const RuntimeDirectory&) = delete;

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }
  // Whether the folder was removed since it was opened.
  bool Removed() const;

 private:
  const std::string path_;
  const int fd_;
};

// The folder for the environment's path, or null when it is refused or
// cannot be made; then *error (when given) is the platform's error code.
// `fresh` passes the kept one by (the caller found it wanting).
std::shared_ptr<const RuntimeDirectory> OpenRuntimeFolder(DWORD* error = nullptr, bool fresh = false);

}  // namespace quorla
