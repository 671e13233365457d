#pragma once
// Helpers shared by the shopping tests: a private application-data folder,
// records, files and page documents.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "framework/com_ptr.h"
#include "shopping/reduce_price_item.h"
#include "win/com_classes.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/mshtml.h"
#include "win/text_encoding.h"

namespace shopping_test {

namespace fs = std::filesystem;

// Points XDG_CONFIG_HOME at a new empty folder for the life of the object.
class TempConfigHome {
 public:
  TempConfigHome() {
    std::string pattern = (fs::temp_directory_path() / "quorla-shop-XXXXXX").string();
    m_dir = mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
  }
  ~TempConfigHome() {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }
  const fs::path& dir() const { return m_dir; }
  fs::path watchList() const { return m_dir / "vxbrowser" / "reduceprice.fg"; }

 private:
  fs::path m_dir;
};

// Files of this process may not grow past bytes while the object lives: a
// write beyond fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_previous);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, m_previous.rlim_max};
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }

 private:
  rlimit m_previous{};
};

inline ReducePriceItem MakeItem(const char16_t* url, double current = 0.0, const char16_t* title = u"") {
  ReducePriceItem item;
  InitReducePriceItem(&item);
  std::u16string u(url), t(title);
  std::copy(u.begin(), u.begin() + std::min<std::size_t>(u.size(), 2083), item.Url);
  std::copy(t.begin(), t.begin() + std::min<std::size_t>(t.size(), 259), item.Title);
  item.CurrentPrice = current;
  return item;
}

// The names in a folder.
inline std::set<std::string> FileNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of a watch-list file with the given header and records.
inline std::string WatchListBytes(std::int32_t version, std::int32_t count, const std::vector<ReducePriceItem>& items) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &version, 4);
  std::memcpy(bytes.data() + 4, &count, 4);
  for (const ReducePriceItem& item : items) bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
  return bytes;
}

// A watch-list file that exists but cannot be read whole, of each kind the
// reader meets, and the addresses of the records it keeps of it.
struct DamagedWatchList {
  const char* name;
  std::string bytes;  // the file's bytes (none for a folder)
  bool folder;        // a folder in the file's place
  std::vector<std::u16string> kept;
};
inline std::vector<DamagedWatchList> DamagedWatchLists() {
  const std::vector<ReducePriceItem> two = {MakeItem(u"http://a.com/1", 10.0), MakeItem(u"http://a.com/2", 20.0)};
  const std::string both = WatchListBytes(1, 2, two);
  return {
      // Seen: a newer program's list of two records, 10,760 bytes.
      {"version 2", WatchListBytes(2, 2, two), false, {}},
      {"garbage", std::string(7000, '\x5a'), false, {}},
      {"zero length", "", false, {}},
      {"a short header", both.substr(0, 6), false, {}},
      {"a negative count", WatchListBytes(1, -3, two), false, {}},
      {"a folder in its place", "", true, {}},
      {"a count larger than the records", WatchListBytes(1, 5, two), false, {u"http://a.com/1", u"http://a.com/2"}},
      {"the last record cut short", both.substr(0, both.size() - 100), false, {u"http://a.com/1"}},
      {"a count smaller than the records", WatchListBytes(1, 1, two), false, {u"http://a.com/1"}},
  };
}
inline void PlaceDamaged(const fs::path& path, const DamagedWatchList& damaged) {
  fs::create_directories(path.parent_path());
  if (damaged.folder) {
    fs::create_directory(path);
    WriteBytes(path / "inside", "kept");
  } else {
    WriteBytes(path, damaged.bytes);
  }
}
// Whether what lies at path is the damaged list as it was placed.
inline bool IsDamaged(const fs::path& path, const DamagedWatchList& damaged) {
  if (damaged.folder) return fs::is_directory(path) && ReadBytes(path / "inside") == "kept";
  return fs::is_regular_file(path) && ReadBytes(path) == damaged.bytes;
}
// The files beside the list that a damaged list was moved to.
inline std::vector<fs::path> SetAsideBeside(const fs::path& path) {
  std::vector<fs::path> found;
  const std::string prefix = path.filename().string() + ".unreadable-";
  for (const auto& entry : fs::directory_iterator(path.parent_path()))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

// Holds the writers' lock of a watch-list file for the life of the object,
// as another program in the middle of its save holds it: every save of the
// list waits meanwhile (reading does not).
class WatchListWritersHeld {
 public:
  explicit WatchListWritersHeld(const fs::path& list) : m_lockFile(list.string() + ".lock") {
    m_file = CreateFileW(fs::path(m_lockFile).u16string().c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    OVERLAPPED start = {};
    m_held = m_file != INVALID_HANDLE_VALUE && LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &start);
  }
  ~WatchListWritersHeld() {
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  }
  WatchListWritersHeld(const WatchListWritersHeld&) = delete;
  WatchListWritersHeld& operator=(const WatchListWritersHeld&) = delete;
  bool held() const { return m_held; }
  // Whether some writer waits for the lock now, as the kernel's table of
  // locks shows it ("->" before a waiting lock).
  bool AWriterWaits() const {
    struct stat file {};
    if (::stat(m_lockFile.c_str(), &file) != 0) return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(file.st_ino) + " ";
    for (std::string line; std::getline(locks, line);)
      if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
  }

 private:
  std::string m_lockFile;
  HANDLE m_file = INVALID_HANDLE_VALUE;
  bool m_held = false;
};

// A page document built from text, as the parser builds it.
inline S_COM::ComPtr<IHTMLDocument2> LoadDocument(const std::u16string& html) {
  S_COM::ComPtr<IHTMLDocument2> document;
  EXPECT_EQ(CoCreateInstance(CLSID_HTMLDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IHTMLDocument2,
                             document.PutVoid()),
            S_OK);
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT* items = nullptr;
  SafeArrayAccessData(array, reinterpret_cast<void**>(&items));
  items[0].vt = VT_BSTR;
  items[0].bstrVal = SysAllocStringLen(html.data(), static_cast<UINT>(html.size()));
  SafeArrayUnaccessData(array);
  EXPECT_EQ(document->write(array), S_OK);
  SafeArrayDestroy(array);
  EXPECT_EQ(document->close(), S_OK);
  return document;
}

// text in the code page's bytes.
inline std::string Encode(UINT codePage, const std::u16string& text) {
  int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

inline std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace shopping_test
