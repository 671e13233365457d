// The live document: snapshots of the committed page, what a commit drops,
// what DocumentComplete waits for, and a control that goes with one under way.
#include <chrono>

#include "web_browser_fixture.h"
#include "win/mshtml.h"

namespace quorla_test {
namespace {

// Returns the control's current document with one reference the caller must Release. A failing
// get_Document fails the test through EXPECT, but the pointer, possibly null, is still returned so
// callers can assert on it themselves.
IDispatch* DocumentOf(IWebBrowser2* browser) {
  IDispatch* document = nullptr;
  EXPECT_EQ(browser->get_Document(&document), S_OK);
  return document;
}

// Reads one string property through whichever IHTMLDocument2 getter is passed as a member pointer,
// such as &IHTMLDocument2::get_title, and narrows it. A null document, or one without
// IHTMLDocument2, gives "(none)"; a null BSTR gives "".
std::string TextOf(IDispatch* document, HRESULT (IHTMLDocument2::*read)(BSTR*)) {
  IHTMLDocument2* html = nullptr;
  if (!document || FAILED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html))))
    return "(none)";
  BSTR text = nullptr;
  (html->*read)(&text);
  // The interface reference is dropped before converting, while the BSTR stays owned here until
  // the copy is made.
  html->Release();
  std::string out = text ? Narrow(std::u16string(text, SysStringLen(text))) : "";
  SysFreeString(text);
  return out;
}

TEST_F(WebBrowserTest, NoDocumentBeforeAPageCommits) {
  // Seeded with a non-null value so the check below proves get_Document writes null, rather than
  // leaving the out parameter untouched.
  IDispatch* document = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(browser->get_Document(&document), S_OK);
  EXPECT_EQ(document, nullptr);
  // A null out pointer is refused rather than dereferenced.
  EXPECT_EQ(browser->get_Document(nullptr), E_POINTER);
}

TEST_F(WebBrowserTest, ChineseTextReachesThePageParserInTheDocumentsCharset) {
  struct Case {
    std::string path;
    std::string body;  // bytes as served
    std::string contentType;
    std::string charset;
    std::string title;
  };
  // 手机 and 价格 in code page 936.
  const std::string gbkPhone = "\xCA\xD6\xBB\xFA";
  const std::string gbkPrice = "\xBC\xDB\xB8\xF1";
  const std::vector<Case> cases = {
      {"/utf8", "<html><head><meta charset=\"utf-8\"><title>价格</title></head><body>价格 手机</body></html>",
       "text/html; charset=utf-8", "utf-8", "价格"},
      {"/gbk", "<html><head><meta charset=\"gbk\"><title>" + gbkPrice + "</title></head><body>" + gbkPhone +
       "</body></html>", "text/html; charset=gbk", "gbk", "价格"},
      // A shop's page that declares nothing is read as GBK, not Latin-1;
      // its document names the code page's usual name.
      {"/undeclared", "<html><head><title>" + gbkPrice + "</title></head><body>" + gbkPhone + "</body></html>",
       "text/html", "gb2312", "价格"},
  };
  for (const Case& c : cases) server.ServeBody(c.path, c.body, 200, c.contentType);
  ASSERT_TRUE(server.Start());
  // Counts completions across cases. Each case waits for the running total to reach its own
  // position, so the third case waits for the third DocumentComplete.
  size_t done = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(Navigate(Wide(server.Url(c.path))), S_OK);
    ASSERT_TRUE(WaitForEvent("DocumentComplete", ++done));
    // The completion waited for a snapshot of the finished page.
    IDispatch* document = DocumentOf(browser);
    ASSERT_NE(document, nullptr);
    EXPECT_NE(DocumentSource(document).find("手机"), std::string::npos);
    EXPECT_EQ(TextOf(document, &IHTMLDocument2::get_charset), c.charset);
    // The document reports the exact address served, with no rewriting.
    EXPECT_EQ(TextOf(document, &IHTMLDocument2::get_URL), server.Url(c.path));
    EXPECT_EQ(TextOf(document, &IHTMLDocument2::get_title), c.title);
    // The control's LocationName and the document's title must agree in every case.
    EXPECT_EQ(Narrow(LocationName()), c.title);
    document->Release();
  }
}

TEST_F(WebBrowserTest, ACommitDropsThePreviousPagesDocument) {
  server.ServeBody("/first", "<html><head><title>first</title></head><body>FIRSTPAGE</body></html>");
  server.ServeSlow("/second", "<html><head><title>second</title></head><body>" + std::string(2000, ' ') +
                                  "SECONDPAGE</body></html>", 400, 300);
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(Navigate(Wide(server.Url("/first"))), S_OK);
  ASSERT_TRUE(WaitForEvent("DocumentComplete"));
  // Every document asked for from the second page's commit on.
  std::vector<std::string> seen;
  // Samples the document at each commit, title and completion event. Events up to the first page's
  // commit are skipped because fewer than two NavigateComplete2 events have been counted by then.
  onEvent = [&](const BrowserEvent& e) {
    if (e.name != "NavigateComplete2" && e.name != "TitleChange" && e.name != "DocumentComplete") return;
    if (Count("NavigateComplete2") < 2) return;
    IDispatch* document = DocumentOf(browser);
    // A missing document is recorded as an empty string; the first sample must be exactly that.
    seen.push_back(document ? DocumentSource(document) : "");
    if (document) document->Release();
  };
  ASSERT_EQ(Navigate(Wide(server.Url("/second"))), S_OK);
  ASSERT_TRUE(WaitForEvent("DocumentComplete", 2));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "") << "no document at the commit";
  // No sample, at any of the three events, may still carry the first page's body.
  for (const std::string& source : seen) EXPECT_EQ(source.find("FIRSTPAGE"), std::string::npos);
  EXPECT_NE(seen.back().find("SECONDPAGE"), std::string::npos);
}

TEST_F(WebBrowserTest, TheDocumentsTitleIsTheEnginesCurrentOne) {
  server.ServeBody("/titled", "<html><head><title>before</title><script>"
                              "setTimeout(function () { document.title = 'after'; }, 300);"
                              "</script></head><body>x</body></html>");
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(Navigate(Wide(server.Url("/titled"))), S_OK);
  ASSERT_TRUE(WaitForEvent("DocumentComplete"));
  // Taken before the script renames the page and then held. The later read shows this document
  // reflects the engine's current title, not one fixed when it was taken.
  IDispatch* document = DocumentOf(browser);
  ASSERT_NE(document, nullptr);
  // The script sets the title 300 ms after loading, so this waits on the control's own view of the
  // title before the held document is asked.
  ASSERT_TRUE(PumpUntil([&] { return Narrow(LocationName()) == "after"; }, 60000));
  EXPECT_EQ(TextOf(document, &IHTMLDocument2::get_title), "after");
  document->Release();
}

TEST_F(WebBrowserTest, AControlReleasedWithASnapshotUnderWayHearsNothingMore) {
  server.ServeBody("/big", "<html><head><title>big</title></head><body>" + std::string(300000, 'x') + "</body></html>");
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(Navigate(Wide(server.Url("/big"))), S_OK);
  // With a 300000-byte body, this commit comes well before the page can complete.
  ASSERT_TRUE(WaitForEvent("NavigateComplete2"));
  // A snapshot under way, and (likely) the completion waiting for another.
  IDispatch* document = DocumentOf(browser);
  if (document) document->Release();
  // Marks how many events had arrived. After the release and three seconds of pumping, none may
  // have been added.
  const size_t told = events.size();
  ReleaseBrowser();
  PumpFor(3000);
  EXPECT_EQ(events.size(), told);
}

TEST_F(WebBrowserTest, SnapshotOfAMegabytePage) {
  std::string body = "<html><head><meta charset=\"utf-8\"><title>big</title></head><body>";
  while (body.size() < 1024 * 1024) body += "<p class=\"item\">商品 价格 ¥ 128.00 <a href=\"/x\">link</a></p>\n";
  body += "</body></html>";
  server.ServeBody("/mb", body, 200, "text/html; charset=utf-8");
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(Navigate(Wide(server.Url("/mb"))), S_OK);
  // Slow builds (sanitizers) take their time over a page this size.
  ASSERT_TRUE(WaitForEvent("DocumentComplete", 1, 90000));
  IDispatch* first = DocumentOf(browser);  // asks for a fresh one
  ASSERT_NE(first, nullptr);
  const auto start = std::chrono::steady_clock::now();
  IDispatch* fresh = nullptr;
  // Polls until get_Document hands back an object other than first. That new object is kept, and
  // each repeat of the old one is released, because every call added a reference. The elapsed time
  // is the snapshot cost.
  ASSERT_TRUE(PumpUntil([&] {
    IDispatch* now = DocumentOf(browser);
    if (now && now != first) fresh = now;
    else if (now) now->Release();
    return fresh != nullptr;
  }, 90000));
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // Recorded in the test report as well as printed, so slow builds' timings can be compared.
  RecordProperty("snapshot_ms", static_cast<int>(ms));
  std::printf("snapshot of a %zu-byte page: %lld ms\n", body.size(), static_cast<long long>(ms));
  EXPECT_NE(DocumentSource(fresh).find("128.00"), std::string::npos);
  fresh->Release();
  first->Release();
}

}  // namespace
}  // namespace quorla_test
