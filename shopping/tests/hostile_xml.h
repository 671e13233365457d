#pragma once
// XML files built to get past a nesting guard that counts every "</" as a
// level out: each hides end tags where TinyXML reads no markup (comments,
// CDATA, quoted attribute values, declarations, other "<!" and "<?" nodes)
// or dresses an open tag as a self-closed one, and then opens elements one
// inside the other, levels deep. TinyXML recursing that deep ends the
// program on a stack overflow.
#include <string>
#include <vector>

namespace hostile_xml {

struct HostileXml {
  const char* trick;
  std::string text;
  bool utf8Only;  // hostile only where TinyXML reads UTF-8
};

inline std::string Repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

inline std::vector<HostileXml> HostileXmlFiles(int levels) {
  const std::string ends = Repeat("</a>", levels), opens = Repeat("<a>", levels);
  return {
      {"end tags inside a comment", "<r><!--" + ends + "-->" + opens, false},
      {"end tags inside CDATA", "<r><![CDATA[" + ends + "]]>" + opens, false},
      {"end tags inside a double-quoted attribute value", "<r x=\"" + ends + "\">" + opens, false},
      {"end tags inside a single-quoted attribute value", "<r x='" + ends + "'>" + opens, false},
      {"end tags inside the XML declaration", "<?xml version=\"" + ends + "\"?><r>" + opens, false},
      {"end tags inside a document type", "<!DOCTYPE r [" + Repeat("</a ", levels) + "]><r>" + opens, false},
      {"end tags inside a processing instruction", "<r><?pi " + Repeat("</a ", levels) + "?>" + opens, false},
      {"open tags that look self-closed", "<r>" + Repeat("<a x=\"/>\">", levels), false},
      {"an end tag in a comment after each open tag", "<r>" + Repeat("<a><!--</a>-->", levels), false},
      {"byte-order marks as white space in declarations",
       "<r>" + Repeat("<a><?xml \xEF\xBB\xBFversion=\"></a>\"?>", levels), true},
  };
}

}  // namespace hostile_xml
