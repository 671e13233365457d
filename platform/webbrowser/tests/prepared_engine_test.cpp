// The engine prepared ahead of the first control (PrepareWebBrowserEngine):
// the first control made afterwards takes the prepared page over with its
// page process, and a program that ends before it makes one leaves none of
// the engine's processes behind.
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "page_processes.h"
#include "web_browser_fixture.h"

namespace quorla_test {
namespace {

TEST_F(WebBrowserTest, TheFirstControlAfterPreparingLoadsInThePreparedPageProcess) {
  server.ServeBody("/a", "<html><head><title>A</title></head></html>", 200, "text/html");
  ASSERT_TRUE(server.Start());
  const std::set<pid_t> before = PageProcessesOf(::getpid());
  PrepareWebBrowserEngine();
  std::set<pid_t> prepared;
  ASSERT_TRUE(PumpUntil([&] {
    prepared = Without(PageProcessesOf(::getpid()), before);
    return !prepared.empty();
  }, 60000)) << "the prepared page's process starts with no control asking";
  ASSERT_EQ(prepared.size(), 1u);

  ExtraBrowser* first = MakeExtraBrowser();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(Navigate(Wide(server.Url("/a")), first->browser), S_OK);
  ASSERT_TRUE(WaitForEventOf(first->recording, "DocumentComplete"));
  EXPECT_EQ(Without(PageProcessesOf(::getpid()), before), prepared) << "one page process, not two";
  BSTR title = nullptr;
  ASSERT_EQ(first->browser->get_LocationName(&title), S_OK);
  EXPECT_EQ(std::u16string(title, SysStringLen(title)), u"A");
  SysFreeString(title);
}

TEST(PreparedEngine, AProgramEndedBeforeItsFirstControlLeavesNoProcessBehind) {
  FILE* probe = ::popen(QUORLA_TEST_DIR "/prepared_engine_probe", "r");
  ASSERT_NE(probe, nullptr);
  char line[4096] = {};
  const bool read = std::fgets(line, sizeof line, probe) != nullptr;
  const int status = ::pclose(probe);
  ASSERT_TRUE(read);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the probe saw its page process start";
  std::set<pid_t> started;
  std::istringstream pids(line);
  for (int pid = 0; pids >> pid;) started.insert(pid);
  ASSERT_FALSE(started.empty());

  // The engine's processes follow their program out; a generous bound.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto running = [&] {
    std::set<pid_t> left;
    for (pid_t pid : started)
      if (ProcessRuns(pid)) left.insert(pid);
    return left;
  };
  while (!running().empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(running().empty());
}

}  // namespace
}  // namespace quorla_test
