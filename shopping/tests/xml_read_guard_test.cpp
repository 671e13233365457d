// The nesting guard of the XML readers: it counts the levels TinyXML
// recurses into, refuses files nested past its bound however they hide it,
// and lets every ordinary file through.
#include <tinyxml.h>

#include "hostile_xml.h"
#include "shopping/xml_read_guard.h"
#include "site_table.h"
#include "test_support.h"

namespace {

using hostile_xml::HostileXmlFiles;
using hostile_xml::Repeat;

// How deep TinyXML nests the text in the reader's mode; an element whose
// parse failed stays in the tree, so this is the deepest it went.
int TreeDepth(const TiXmlNode* node) {
  int deepest = 0;
  // Each element child adds one level. Text, comments and other nodes add none, so only element
  // nesting counts.
  for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
    deepest = std::max(deepest, TreeDepth(child) + (child->ToElement() ? 1 : 0));
  return deepest;
}
int TinyXmlDepth(const std::string& xml, XmlBytes bytes) {
  TiXmlDocument document;
  // Parse reads a zero-terminated string, so TinyXML sees the text only up to its first zero byte.
  // The mode picks TinyXML's UTF-8 or legacy byte handling to match the guard's.
  document.Parse((xml + std::string(8, '\0')).c_str(), nullptr,
                 bytes == XmlBytes::kUtf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
  return TreeDepth(&document);
}

// The level the guard counts: the smallest bound it lets the text through
// with; -1 when it cannot follow the text at all.
int GuardDepth(const std::string& xml, XmlBytes bytes) {
  // The search tries bounds from 0 upward, so the first bound accepted is the depth the guard
  // counts. For example, "<r><a/></r>" is refused at 0 and 1 and accepted at 2.
  for (int limit = 0; limit <= 64; ++limit) {
    if (XmlNestingWithin(xml, bytes, limit)) return limit;
  }
  return -1;
}

constexpr XmlBytes kBothModes[] = {XmlBytes::kUtf8, XmlBytes::kCodePage};
const char* ModeName(XmlBytes bytes) { return bytes == XmlBytes::kUtf8 ? "utf-8" : "code page"; }

TEST(XmlReadGuard, EachTrickWith200000LevelsBehindItIsRefused) {
  for (const auto& hostile : HostileXmlFiles(200000)) {
    for (XmlBytes bytes : kBothModes) {
      // UTF-8-only tricks mean nothing to a code page reader, so they are tested only in UTF-8
      // mode.
      if (hostile.utf8Only && bytes != XmlBytes::kUtf8) continue;
      SCOPED_TRACE(std::string(hostile.trick) + ", " + ModeName(bytes));
      EXPECT_FALSE(XmlNestingWithin(hostile.text, bytes, kMaxXmlNesting));
      TiXmlDocument document;
      // A refused parse must leave no root element in the document.
      EXPECT_FALSE(ParseGuardedXml(hostile.text, bytes, &document));
      EXPECT_EQ(document.RootElement(), nullptr);
    }
    // The site table reader stays empty, and the process lives on.
    SiteTable table;
    EXPECT_FALSE(table.LoadText(hostile.text)) << hostile.trick;
    EXPECT_EQ(table.size(), 0u) << hostile.trick;
  }
}

TEST(XmlReadGuard, CountsTheLevelsAsTinyXmlNestsEachTrick) {
  for (const auto& hostile : HostileXmlFiles(12)) {
    for (XmlBytes bytes : kBothModes) {
      SCOPED_TRACE(std::string(hostile.trick) + ", " + ModeName(bytes));
      const int depth = TinyXmlDepth(hostile.text, bytes);
      // Twelve hostile levels plus the root give 13. A UTF-8-only trick read in code page mode is
      // not expanded, and TinyXML stops at 2. The guard must match TinyXML exactly in both cases.
      EXPECT_EQ(depth, hostile.utf8Only && bytes != XmlBytes::kUtf8 ? 2 : 13);
      EXPECT_EQ(GuardDepth(hostile.text, bytes), depth);
    }
  }
}

TEST(XmlReadGuard, FollowsMarkupAsTinyXmlReadsIt) {
  // Where TinyXML stops early (at text beside the root), the guard goes on
  // and may count more, never less.
  struct Case {
    const char* what;
    std::string xml;
    // Where TinyXML stops early, the guard may count more but never less. Several unclosed
    // constructs are refused outright, even though TinyXML keeps a partial tree.
    int guard;    // the level the guard counts; -1: refused
    int tinyXml;  // the level TinyXML reaches
  } cases[] = {
      {"elements, text and self-closed tags", "<r>t<a>u<b/><b x='1' y=\"2\" z=3/></a></r>", 3, 3},
      {"end tags with white space", "<r><a></a\t\r\n></r >", 2, 2},
      {"a comment that ends at its first -->", "<r><!--<a>--><a>--></a></r>", 2, 2},
      {"a comment of dashes", "<r><!---->x<!--->--></r>", 1, 1},
      {"CDATA that ends at its first ]]>", "<r><![CDATA[<a>]]]><a></a></r>", 2, 2},
      {"cdata in small letters is another node", "<r><![cdata[<a>]]><a/></r>", 2, 2},
      {"a declaration in capitals with values holding markup",
       "<?XML Version='>' encoding=\"</a>\"?><r><a/></r>", 2, 2},
      {"a declaration inside an element", "<r><?xml version=\"<a>\"?><a/></r>", 2, 2},
      {"a declaration ends at a > in another value", "<?xml version=\"1\" foo=\">\" ?><r/>", 1, 0},
      {"a document type ends at its first >", "<!DOCTYPE r [<!ELEMENT r (a)>]><r><a/></r>", 2, 0},
      {"an end tag before the root is another node", "</a></a><r><a/></r>", 2, 2},
      {"< with a blank, a digit or a colon is no element", "<r>< a>x<1a><:a>x</r>", 1, 1},
      {"names with bytes from 127 up", "<r><\x7F/><\xE4\xB8\xAD></\xE4\xB8\xAD></r>", 2, 2},
      {"attributes without white space between them", "<r a='1'b=\"2\"><a/></r>", 2, 2},
      {"an unquoted value up to / or >", "<r x=a=b y=/><a x=1/></a>", 1, 1},
      {"text after the root", "<r/>x<a><a></a></a>", 2, 1},
      {"nothing after a zero byte", std::string("<r>\0<a><a><a>", 13), 1, 1},
      {"an unclosed element", "<r><a><a>", 3, 3},
      {"an unclosed comment", "<r><!-- x", -1, 1},
      {"unclosed CDATA", "<r><![CDATA[ x", -1, 1},
      {"an unclosed tag", "<r><a x='1'", -1, 2},
      {"an unclosed quote", "<r x=\"1></r>", -1, 1},
      {"a quote in an unquoted value", "<r x=a\"b/>", -1, 1},
      {"an attribute without value", "<r x><a/></r>", -1, 1},
      {"a / that closes nothing", "<r / >", -1, 1},
      {"an end tag without name", "<r></ r>", -1, 1},
  };
  for (const Case& c : cases) {
    for (XmlBytes bytes : kBothModes) {
      SCOPED_TRACE(std::string(c.what) + ", " + ModeName(bytes));
      // Each case expects the same two numbers in both modes, because its markup is plain ASCII or
      // its extra bytes do not change tokens.
      EXPECT_EQ(GuardDepth(c.xml, bytes), c.guard);
      EXPECT_EQ(TinyXmlDepth(c.xml, bytes), c.tinyXml);
    }
  }
}

TEST(XmlReadGuard, ReadsUtf8AsTinyXmlDoes) {
  struct Reading {
    int guard;  // -1: refused
    int tinyXml;
  };
  struct Case {
    const char* what;
    std::string xml;
    // Unlike the cases above, these differ by mode. A byte-order mark or U+FFFE counts as white
    // space only in UTF-8 mode. A cut or stray multi-byte sequence is refused only there.
    Reading utf8, codePage;
  } cases[] = {
      {"a byte-order mark before the declaration", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r><a/></r>", {2, 2}, {2, 0}},
      {"byte-order marks as white space in a tag", "<r x=\xEF\xBB\xBF'>'><a/></r>", {2, 2}, {-1, 1}},
      {"U+FFFE and U+FFFF as white space", "<r x='1'\xEF\xBF\xBE\xEF\xBF\xBF/>", {1, 1}, {-1, 1}},
      {"a cut sequence", "<r>\xE4<a></a></r>", {-1, 1}, {2, 2}},
      {"a lone continuation byte", "<r>\x80<a/></r>", {-1, 2}, {2, 2}},
      {"a sequence that hides an end tag", "<r><a>\xE4</a><a>\xE4</a></a></r>", {-1, 3}, {2, 2}},
      {"Chinese text", "<r name=\"\xE4\xBA\xAC\xE4\xB8\x9C\"><a>\xE5\x95\x86</a></r>", {2, 2}, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GuardDepth(c.xml, XmlBytes::kUtf8), c.utf8.guard);
    EXPECT_EQ(TinyXmlDepth(c.xml, XmlBytes::kUtf8), c.utf8.tinyXml);
    EXPECT_EQ(GuardDepth(c.xml, XmlBytes::kCodePage), c.codePage.guard);
    EXPECT_EQ(TinyXmlDepth(c.xml, XmlBytes::kCodePage), c.codePage.tinyXml);
  }
}

TEST(XmlReadGuard, TheBoundIsInclusive) {
  for (XmlBytes bytes : kBothModes) {
    // Exactly kMaxXmlNesting open levels must pass. One more must be refused.
    const std::string atBound = Repeat("<a>", kMaxXmlNesting) + Repeat("</a>", kMaxXmlNesting);
    const std::string past = Repeat("<a>", kMaxXmlNesting + 1) + Repeat("</a>", kMaxXmlNesting + 1);
    TiXmlDocument document;
    EXPECT_TRUE(ParseGuardedXml(atBound, bytes, &document)) << ModeName(bytes);
    EXPECT_FALSE(XmlNestingWithin(past, bytes, kMaxXmlNesting)) << ModeName(bytes);
    // Levels closed again do not add up.
    EXPECT_TRUE(XmlNestingWithin(Repeat("<a><b/></a>", 100000), bytes, 2)) << ModeName(bytes);
  }
}

TEST(XmlReadGuard, TheShippedFilesAreRead) {
  std::string table, favourites;
  ASSERT_TRUE(ReadWholeXmlFile(std::string(QUORLA_SOURCE_DIR) + "/config/domainList.xml", &table));
  ASSERT_TRUE(ReadWholeXmlFile(std::string(QUORLA_SOURCE_DIR) + "/config/collect.xml", &favourites));
  TiXmlDocument tableDocument, favouritesDocument;
  // The site table is read as UTF-8 and the favourites file in code page mode, each in the mode
  // its reader uses.
  EXPECT_TRUE(ParseGuardedXml(table, XmlBytes::kUtf8, &tableDocument));
  EXPECT_NE(tableDocument.RootElement(), nullptr);
  EXPECT_TRUE(ParseGuardedXml(favourites, XmlBytes::kCodePage, &favouritesDocument));
  EXPECT_NE(favouritesDocument.RootElement(), nullptr);
  EXPECT_FALSE(ReadWholeXmlFile(std::string(QUORLA_SOURCE_DIR) + "/config/none.xml", &table));
  // A failed read leaves the output empty, even though the string held a file's text before.
  EXPECT_TRUE(table.empty());
  // A null document is refused rather than parsed.
  EXPECT_FALSE(ParseGuardedXml("<r/>", XmlBytes::kUtf8, nullptr));
}

}  // namespace
