// Writers of one watch list in several processes: killed half-way they leave
// at most one temporary file, and two at once never mix their lists.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "test_support.h"
#include "watch_list_file.h"
#include "win/files.h"
#include "win/handles.h"

extern char** environ;

namespace {

using namespace shopping_test;

// One writer process saving a list of count records titled with tag, over
// and over; or, stopped half-way, once and stopped inside that save.
class Saver {
 public:
  enum Mode { kSaveOverAndOver, kStopHalfWay };
  Saver(const fs::path& file, int count, char tag, Mode mode = kSaveOverAndOver) {
    const std::string program = std::string(QUORLA_TEST_DIR) + "/watch_list_saver";
    const std::string countText = std::to_string(count);
    const std::string tagText(1, tag);
    std::string stop = "stop-half-way";
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()),
                            const_cast<char*>(countText.c_str()), const_cast<char*>(tagText.c_str())};
    if (mode == kStopHalfWay) argv.push_back(stop.data());
    argv.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  }
  ~Saver() { Kill(); }
  // Whether the writer stopped itself; false when it ended instead or did
  // not stop within a generous time.
  bool WaitUntilStopped() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      const pid_t changed = ::waitpid(m_pid, &status, WUNTRACED | WNOHANG);
      if (changed == m_pid && WIFSTOPPED(status)) return true;
      if (changed == m_pid) {
        ADD_FAILURE() << "the writer ended with status " << status << " instead of stopping inside its save";
        m_pid = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
};

// Whether some writer holds the writers' lock of file right now.
bool WriterBusy(const fs::path& file) {
  HANDLE lock = CreateFileW((file.u16string() + u".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (lock == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED start = {};
  const bool taken = !LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start);
  CloseHandle(lock);
  return taken;
}

// The file's bytes, read through one open; empty when there is none.
std::string WholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// The tag of the whole list in bytes, all of whose records are titled
// alike; 0 when the bytes are not such a list.
char TagOfWholeList(const std::string& bytes) {
  const WatchListRecords records = ReadWatchListBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
  if (records.empty() || bytes.size() != 8 + records.size() * sizeof(ReducePriceItem)) return 0;
  const char16_t tag = records.begin()->second.Title[0];
  for (const auto& [position, item] : records) {
    if (std::u16string(item.Title) != std::u16string(20, tag)) return 0;
  }
  return static_cast<char>(tag);
}

// What must hold after any kill of a writer of the 'A' list: no file but
// the list, its lock and the one temporary file, and the list whole.
void ExpectOnlyTheWholeListOfA(const TempConfigHome& home, std::size_t records, const std::string& when) {
  for (const std::string& name : FileNames(home.dir()))
    EXPECT_TRUE(name == "reduceprice.fg" || name == "reduceprice.fg.lock" || name == "reduceprice.fg.tmp")
        << when << ": " << name;
  const std::string bytes = WholeFile(home.dir() / "reduceprice.fg");
  EXPECT_EQ(TagOfWholeList(bytes), 'A') << when;
  EXPECT_EQ(bytes.size(), 8 + records * sizeof(ReducePriceItem)) << when;
}

TEST(WatchListWriters, WritersKilledHalfWayLeaveOneTemporaryFileAtMost) {
  TempConfigHome home;
  const fs::path file = home.dir() / "reduceprice.fg";
  constexpr int kRecords = 400;  // about 2 MB: a save takes a while
  {
    Saver first(file, kRecords, 'A');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(file)) << "no list was ever saved";
  }
  ExpectOnlyTheWholeListOfA(home, kRecords, "first list");

  // Kills at random moments: wherever one lands, the list stays whole.
  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    Saver saver(file, kRecords, 'A');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!WriterBusy(file) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    saver.Kill();
    ExpectOnlyTheWholeListOfA(home, kRecords, "round " + std::to_string(round));
  }

  // A kill that lands inside a save for certain: the writer of another
  // list stops itself with half of it in the temporary file.
  Saver stopped(file, kRecords, 'B', Saver::kStopHalfWay);
  ASSERT_TRUE(stopped.WaitUntilStopped()) << "the writer never stopped inside its save";
  stopped.Kill();
  ExpectOnlyTheWholeListOfA(home, kRecords, "killed inside the save");
  EXPECT_EQ(fs::file_size(home.dir() / "reduceprice.fg.tmp"), 8 + kRecords / 2 * sizeof(ReducePriceItem));

  // The next save takes the left-over temporary file for its own.
  ASSERT_TRUE(WriteWatchListFile(file.u16string(), std::vector<ReducePriceItem>(2, MakeItem(u"http://a/"))));
  EXPECT_EQ(FileNames(home.dir()), (std::set<std::string>{"reduceprice.fg", "reduceprice.fg.lock"}));
}

// A save waits while another program holds the writers' lock (the tests of
// the programs' ends hold it so), and goes on once it is let go.
TEST(WatchListWriters, ASaveWaitsForTheWriterBeforeIt) {
  TempConfigHome home;
  const fs::path file = home.dir() / "reduceprice.fg";
  WriteBytes(file, "before");
  std::thread saver;
  {
    WatchListWritersHeld other(file);
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(other.AWriterWaits());
    saver = std::thread([&] { EXPECT_TRUE(WriteWatchListFile(file.u16string(), {MakeItem(u"http://a/")})); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!other.AWriterWaits() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(other.AWriterWaits());
    EXPECT_EQ(ReadBytes(file), "before");
  }
  saver.join();
  EXPECT_EQ(ReadBytes(file).size(), 8 + sizeof(ReducePriceItem));
}

TEST(WatchListWriters, TwoWritersAtOnceNeverMixTheirLists) {
  TempConfigHome home;
  const fs::path file = home.dir() / "reduceprice.fg";
  Saver a(file, 300, 'A');
  Saver b(file, 200, 'B');
  // The tag of the list the file holds now (0: not saved yet); a failure
  // when it is neither writer's whole list.
  const auto readList = [&]() -> char {
    const std::string bytes = WholeFile(file);  // one open: one file, whatever replaces it meanwhile
    if (bytes.empty()) return 0;
    const char tag = TagOfWholeList(bytes);
    const std::size_t records = tag == 'A' ? 300 : tag == 'B' ? 200 : 0;
    if (records == 0 || bytes.size() != 8 + records * sizeof(ReducePriceItem)) {
      ADD_FAILURE() << "a list of " << bytes.size() << " bytes that is neither writer's";
      return '?';
    }
    return tag;
  };
  std::set<char> seen;
  char last = 0;
  // Both save at once for a second and a half at least, and until one list
  // is there.
  const auto start = std::chrono::steady_clock::now();
  while (last != '?' && (std::chrono::steady_clock::now() < start + std::chrono::milliseconds(1500) ||
                         (last == 0 && std::chrono::steady_clock::now() < start + std::chrono::seconds(120)))) {
    if (const char tag = readList()) seen.insert(last = tag);
  }
  ASSERT_TRUE(last == 'A' || last == 'B') << "no whole list was ever read";
  // One writer may have kept the lock all along on a busy machine: ending
  // the writer of the list there now lets the other save for certain.
  (last == 'A' ? a : b).Kill();
  const char other = last == 'A' ? 'B' : 'A';
  const auto secondStart = std::chrono::steady_clock::now();
  while (last != other && last != '?' && std::chrono::steady_clock::now() < secondStart + std::chrono::seconds(120)) {
    if (const char tag = readList()) seen.insert(last = tag);
  }
  a.Kill();
  b.Kill();
  EXPECT_EQ(seen, (std::set<char>{'A', 'B'}));
  for (const std::string& name : FileNames(home.dir()))
    EXPECT_TRUE(name == "reduceprice.fg" || name == "reduceprice.fg.lock" || name == "reduceprice.fg.tmp") << name;
}

}  // namespace
