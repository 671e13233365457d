// Which loads enter the user's address history that the address boxes
// complete from: each web page the control ends up showing, once, newest
// first; nothing it was refused, failed to reach, or held in a frame.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "web_browser_fixture.h"

namespace quorla_test {
namespace {

std::filesystem::path HistoryFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  return std::filesystem::path(data ? data : "") / "quorla" / "address-history";
}

std::vector<std::string> HistoryLines() {
  std::ifstream in(HistoryFile(), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(WebBrowserTest, EachWebPageShownEntersTheAddressHistoryOnce) {
  const std::string page = "<html><head><title>p</title></head><body>p</body></html>";
  for (const char* path : {"/first", "/second", "/target", "/inner", "/refused"}) server.ServeBody(path, page);
  server.ServeBody("/framed", "<html><body><iframe src=\"/inner\"></iframe></body></html>");
  server.ServeRedirect("/moved", "/target");
  ASSERT_TRUE(server.Start());
  std::filesystem::remove(HistoryFile());
  cancelWhen = [](const BrowserEvent& e) { return e.topLevel && e.text.find("/refused") != std::string::npos; };
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());

  struct Case {
    std::string address;
    bool completes;  // a DocumentComplete follows (a refused navigation has none)
    std::vector<std::string> history;  // the file afterwards
  };
  const std::vector<Case> cases = {
      {server.Url("/first"), true, {"http://" + host + "/first"}},
      {server.Url("/second"), true, {"http://" + host + "/second", "http://" + host + "/first"}},
      // Loaded again: moved to the front, not added.
      {server.Url("/first"), true, {"http://" + host + "/first", "http://" + host + "/second"}},
      // The page a redirect ends on, not the address asked for.
      {server.Url("/moved"), true,
       {"http://" + host + "/target", "http://" + host + "/first", "http://" + host + "/second"}},
      // The top-level page only, not its frame.
      {server.Url("/framed"), true,
       {"http://" + host + "/framed", "http://" + host + "/target", "http://" + host + "/first",
        "http://" + host + "/second"}},
      // Without its password.
      {"http://shopper:secret@" + host + "/second", true,
       {"http://shopper@" + host + "/second", "http://" + host + "/framed", "http://" + host + "/target",
        "http://" + host + "/first", "http://" + host + "/second"}},
      // Nothing for a refused navigation, a server not reached, or a page
      // that is no web address.
      {server.Url("/refused"), false, {}},
      {"http://127.0.0.1:1/", true, {}},
      {"data:text/html,<title>d</title>", true, {}},
      {"about:blank", true, {}},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    const size_t completed = Count("DocumentComplete");
    const size_t asked = Count("BeforeNavigate2");
    ASSERT_EQ(Navigate(Wide(c.address)), S_OK) << c.address;
    if (c.completes) {
      ASSERT_TRUE(WaitForEvent("DocumentComplete", completed + 1)) << c.address;
    } else {
      ASSERT_TRUE(WaitForEvent("BeforeNavigate2", asked + 1)) << c.address;
    }
    // The file is written behind the page's load: waited for.
    if (c.history.empty()) continue;
    expected = c.history;
    EXPECT_TRUE(PumpUntil([&] { return HistoryLines() == expected; })) << c.address;
    EXPECT_EQ(HistoryLines(), expected) << c.address;
  }
  // Addresses are written in the order their pages loaded: once the next
  // page is in, whatever the cases before it left is in too.
  const size_t completed = Count("DocumentComplete");
  ASSERT_EQ(Navigate(Wide(server.Url("/second"))), S_OK);
  ASSERT_TRUE(WaitForEvent("DocumentComplete", completed + 1));
  std::vector<std::string> last = expected;
  last.erase(std::find(last.begin(), last.end(), "http://" + host + "/second"));
  last.insert(last.begin(), "http://" + host + "/second");
  EXPECT_TRUE(PumpUntil([&] { return HistoryLines() == last; }));
  EXPECT_EQ(HistoryLines(), last) << "nothing of a refused, failed, data or blank page";
}

}  // namespace
}  // namespace quorla_test
