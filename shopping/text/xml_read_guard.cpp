#include "shopping/xml_read_guard.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Longer than the longest sequence any lead byte announces.
constexpr std::size_t kPadding = 8;

// The character classes as TinyXML tests single bytes: white space as the
// C runtime knows it, and every byte from 127 up as a letter.
bool IsSpaceByte(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }
bool IsNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 127 || std::isalpha(u) || c == '_';
}
bool IsNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 127 || std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':';
}

// Whether every multi-byte sequence is as long as its lead byte says: then
// TinyXML, which steps over a sequence by that length, never steps over a
// byte of the markup.
bool SequencesComplete(const char* text, std::size_t size) {
  for (std::size_t at = 0; at < size;) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF8 ? 4 : 0;
    if (length == 0 || size - at < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}

// Follows the markup of a text as TinyXML reads it, counting the elements
// that are open. Any construct it cannot follow makes the whole text fail:
// TinyXML stops with an error there, so nothing is lost, and the guard
// never has to guess how TinyXML goes on.
class NestingScanner {
 public:
  NestingScanner(const std::string& xml, XmlBytes bytes, int limit)
      : m_text(xml.c_str()), m_size(std::strlen(xml.c_str())), m_utf8(bytes == XmlBytes::kUtf8), m_limit(limit) {}

  bool Run() {
    if (m_utf8 && !SequencesComplete(m_text, m_size)) return false;
    for (;;) {
      // Text, up to the next markup.
      const void* open = std::memchr(m_text + m_at, '<', m_size - m_at);
      if (!open) return true;
      m_at = static_cast<const char*>(open) - m_text;
      if (!Node()) return false;
    }
  }

 private:
  // One node that starts at the "<" under m_at, in the order TinyXML tells
  // them apart; inside an element "</" always ends it.
  bool Node() {
    if (m_depth > 0 && StartsWith("</")) return EndTag();
    if (StartsWith("<?xml", true)) return Declaration();
    if (StartsWith("<!--")) return SkipPast(4, "-->");
    if (StartsWith("<![CDATA[")) return SkipPast(9, "]]>");
    if (StartsWith("<!")) return SkipPast(1, ">");
    if (m_at + 1 < m_size && IsNameStart(m_text[m_at + 1])) return StartTag();
    return SkipPast(1, ">");  // any other "<": read up to the next ">"
  }

  bool StartTag() {
    if (++m_depth > m_limit) return false;
    ++m_at;
    SkipName();
    for (;;) {
      SkipSpace();
      if (m_at >= m_size) return false;
      if (m_text[m_at] == '/') {
        if (m_at + 1 >= m_size || m_text[m_at + 1] != '>') return false;
        m_at += 2;
        --m_depth;
        return true;
      }
      if (m_text[m_at] == '>') {
        ++m_at;
        return true;
      }
      if (!Attribute()) return false;
    }
  }

  bool EndTag() {
    m_at += 2;
    if (!SkipName()) return false;
    SkipSpace();
    if (m_at >= m_size || m_text[m_at] != '>') return false;
    ++m_at;
    --m_depth;
    return true;
  }

  // "<?xml" and what follows up to its ">": the attributes version,
  // encoding and standalone (in any case) are read with their values, so a
  // ">" inside those values does not end it; over anything else TinyXML
  // reads up to white space or ">".
  bool Declaration() {
    m_at += 5;
    while (m_at < m_size) {
      if (m_text[m_at] == '>') {
        ++m_at;
        return true;
      }
      SkipSpace();
      if (m_at >= m_size) return false;
      if (StartsWith("version", true) || StartsWith("encoding", true) || StartsWith("standalone", true)) {
        if (!Attribute()) return false;
      } else {
        while (m_at < m_size && m_text[m_at] != '>' && !IsSpaceByte(m_text[m_at])) ++m_at;
      }
    }
    return false;
  }

  // name = value, the value in single or double quotes (any byte but the
  // quote inside) or unquoted (up to white space, "/" or ">", no quote).
  bool Attribute() {
    SkipSpace();
    if (m_at >= m_size || !IsNameStart(m_text[m_at])) return false;
    SkipName();
    SkipSpace();
    if (m_at >= m_size || m_text[m_at] != '=') return false;
    ++m_at;
    SkipSpace();
    if (m_at >= m_size) return false;
    const char quote = m_text[m_at];
    if (quote == '"' || quote == '\'') {
      const void* end = std::memchr(m_text + m_at + 1, quote, m_size - m_at - 1);
      if (!end) return false;
      m_at = static_cast<const char*>(end) - m_text + 1;
      return true;
    }
    for (; m_at < m_size && !IsSpaceByte(m_text[m_at]) && m_text[m_at] != '/' && m_text[m_at] != '>'; ++m_at) {
      if (m_text[m_at] == '"' || m_text[m_at] == '\'') return false;
    }
    return true;
  }

  // Moves past the first terminator found from m_at + from on.
  bool SkipPast(std::size_t from, const char* terminator) {
    const std::size_t length = std::strlen(terminator);
    for (std::size_t at = m_at + from; at + length <= m_size; ++at) {
      if (std::memcmp(m_text + at, terminator, length) == 0) {
        m_at = at + length;
        return true;
      }
    }
    return false;
  }

  // False when no name byte stands at m_at.
  bool SkipName() {
    const std::size_t start = m_at;
    while (m_at < m_size && IsNameByte(m_text[m_at])) ++m_at;
    return m_at > start;
  }

  // White space where TinyXML skips it: in UTF-8 text also the byte-order
  // mark and the two non-characters U+FFFE and U+FFFF.
  void SkipSpace() {
    while (m_at < m_size) {
      if (IsSpaceByte(m_text[m_at])) {
        ++m_at;
      } else if (m_utf8 && m_size - m_at >= 3 && static_cast<unsigned char>(m_text[m_at]) == 0xEF &&
                 ((static_cast<unsigned char>(m_text[m_at + 1]) == 0xBB &&
                   static_cast<unsigned char>(m_text[m_at + 2]) == 0xBF) ||
                  (static_cast<unsigned char>(m_text[m_at + 1]) == 0xBF &&
                   (static_cast<unsigned char>(m_text[m_at + 2]) & 0xFE) == 0xBE))) {
        m_at += 3;
      } else {
        return;
      }
    }
  }

  bool StartsWith(const char* prefix, bool ignoreCase = false) const {
    const std::size_t length = std::strlen(prefix);
    if (m_size - m_at < length) return false;
    for (std::size_t k = 0; k < length; ++k) {
      const char c = m_text[m_at + k];
      if (ignoreCase ? std::tolower(static_cast<unsigned char>(c)) != prefix[k] : c != prefix[k]) return false;
    }
    return true;
  }

  const char* m_text;
  std::size_t m_size;
  bool m_utf8;
  int m_limit;
  int m_depth = 0;
  std::size_t m_at = 0;
};

}  // namespace

bool ReadWholeXmlFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  if (path.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[16384];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes->append(buffer, n);
  const bool complete = !std::ferror(file);
  std::fclose(file);
  if (!complete) bytes->clear();
  return complete;
}

bool XmlNestingWithin(const std::string& xml, XmlBytes bytes, int limit) {
  return NestingScanner(xml, bytes, limit).Run();
}

bool ParseGuardedXml(const std::string& xml, XmlBytes bytes, TiXmlDocument* document) {
  if (!document || !XmlNestingWithin(xml, bytes, kMaxXmlNesting)) return false;
  // Zero bytes after the text, so that no step past its end leaves the
  // buffer.
  std::string padded = xml;
  padded.append(kPadding, '\0');
  document->Parse(padded.c_str(), nullptr, bytes == XmlBytes::kUtf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
  return !document->Error();
}
