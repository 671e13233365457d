// The browser started with hostile files in its config folder: a site table
// and a favourites file each nested 200,000 levels deep behind a trick that
// hides the levels from a count of end tags. Both files are read at the
// start (the site table by the price engine, the favourites by the main
// window); the browser comes up, shows its page and runs on, with no crash
// dump written beside it.
#include <filesystem>
#include <fstream>

#include "browser_e2e_support.h"
#include "hostile_xml.h"

namespace browser_e2e {
namespace {

namespace fs = std::filesystem;

class BrowserHostileFiles : public BrowserTest {
 protected:
  void SetUp() override {
    pages.ServeBody("/a", Page("page a"));
    ASSERT_NO_FATAL_FAILURE(StartDesktop());
    program = fs::path(desktop.folder()) / "program";
    fs::copy(QUORLA_BIN_DIR, program, fs::copy_options::recursive);
  }

  void WriteConfig(const char* file, const std::string& text) {
    std::ofstream(program / "config" / file, std::ios::binary | std::ios::trunc) << text;
  }

  bool DumpWritten() const {
    for (const auto& entry : fs::directory_iterator(program))
      if (entry.path().filename().string().rfind("VXBrowser_dump_", 0) == 0) return true;
    return false;
  }

  fs::path program;
};

TEST_F(BrowserHostileFiles, StartsAndShowsItsPageWithBothFilesInPlace) {
  const auto hostile = hostile_xml::HostileXmlFiles(200000);
  // A site table and a favourites file, each of another trick.
  const std::pair<std::size_t, std::size_t> runs[] = {{0, 2}, {9, 7}, {4, 8}};
  for (const auto& [table, favourites] : runs) {
    SCOPED_TRACE(std::string(hostile[table].trick) + " / " + hostile[favourites].trick);
    ASSERT_FALSE(hostile[favourites].utf8Only);
    WriteConfig("domainList.xml", hostile[table].text);
    WriteConfig("collect.xml", hostile[favourites].text);
    ASSERT_NO_FATAL_FAILURE(StartBrowser(pages.Url("/a"), (program / "VXBrowser").string()));
    EXPECT_TRUE(CaptionShows("page a")) << Caption() << browser->Errors();
    Shot("browser_hostile_files.png");
    EXPECT_TRUE(browser->Running()) << browser->Errors();
    EXPECT_FALSE(DumpWritten());
    EXPECT_TRUE(browser->Terminate().has_value());
  }
}

}  // namespace
}  // namespace browser_e2e
