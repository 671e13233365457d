/*
 * Finds, makes and checks the per-user runtime folder. The path comes from the environment on
 * every call. The folder is opened without following links, and the checks run on the open
 * descriptor, so the folder checked is the folder used. One open folder is kept process-wide
 * behind a mutex and reused while the path is unchanged.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "host_errors.h"
#include "runtime_folder.h"
#include "win/last_error.h"

namespace quorla {
namespace {

void Report(DWORD* error, DWORD code) {
  if (error) *error = code;
}

// The folder made when missing, opened and checked; -1 when refused.
int OpenPreparedFolder(const std::string& path, DWORD* error) {
  // A relative or empty path is refused: XDG_RUNTIME_DIR set to "run" would give "run/quorla".
  if (path.empty() || path[0] != '/') {
    Report(error, ERROR_PATH_NOT_FOUND);
    return -1;
  }
  // An existing entry passes here; the checks below decide whether it is acceptable.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    Report(error, ErrorFromErrno(errno));
    return -1;
  }
  // Opened without following a link, so the checks are made on the folder
  // itself and not on whatever a link points at.
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // ELOOP comes from a symbolic link and ENOTDIR from a plain file; both count as refusals.
    Report(error, errno == ELOOP || errno == ENOTDIR ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
    return -1;
  }
  struct stat st;
  const bool statted = ::fstat(fd, &st) == 0;
  // The mode must be exactly 0700: 0755, or 0700 plus a sticky or set-id bit, is refused.
  if (!statted || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700) {
    ::close(fd);
    Report(error, ERROR_ACCESS_DENIED);
    return -1;
  }
  return fd;
}

std::string RuntimeFolderPath() {
  const char* base = std::getenv("XDG_RUNTIME_DIR");
  // An empty XDG_RUNTIME_DIR is treated as unset.
  return base && *base ? std::string(base) + "/quorla" : "/tmp/quorla-" + std::to_string(::geteuid());
}

struct KeptFolder {
  std::mutex lock;
  std::shared_ptr<const RuntimeDirectory> folder;
};

KeptFolder& Kept() {
  static auto* kept = new KeptFolder;  // outlives static destructors
  return *kept;
}

}  // namespace

bool PrepareRuntimeFolder(const std::string& path, DWORD* error) {
  const int fd = OpenPreparedFolder(path, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string RuntimeFolder(DWORD* error) {
  std::string path = RuntimeFolderPath();
  return PrepareRuntimeFolder(path, error) ? path : std::string();
}

RuntimeDirectory::~RuntimeDirectory() { ::close(fd_); }

bool RuntimeDirectory::Removed() const {
  struct stat st;
  // A link count of zero means the directory was removed while still open.
  return ::fstat(fd_, &st) != 0 || st.st_nlink == 0;
}

std::shared_ptr<const RuntimeDirectory> OpenRuntimeFolder(DWORD* error, bool fresh) {
  std::string path = RuntimeFolderPath();
  KeptFolder& kept = Kept();
  std::lock_guard<std::mutex> guard(kept.lock);
  if (!fresh && kept.folder && kept.folder->path() == path) return kept.folder;
  const int fd = OpenPreparedFolder(path, error);
  if (fd < 0) return nullptr;
  // Replacing the kept folder does not close the old descriptor while other holders keep their
  // shared pointer; it closes when the last one lets go.
  kept.folder = std::make_shared<const RuntimeDirectory>(std::move(path), fd);
  return kept.folder;
}

}  // namespace quorla
