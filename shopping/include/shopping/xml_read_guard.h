#pragma once
// Reading an outside XML file safely with TinyXML, shared by the readers of
// the program's configuration files. TinyXML recurses once per level of
// element nesting, so a file nested deeply enough ends the program on a
// stack overflow. Before TinyXML sees a file, the guard follows its markup
// the way TinyXML reads it (element tags with their quoted or unquoted
// attribute values, self-closed tags, end tags, comments, CDATA sections,
// XML declarations and the other "<!" or "<?" nodes, text), counts the
// levels, and refuses the file when it lies deeper than the bound or when
// its markup cannot be followed (where TinyXML would stop with an error
// anyway). Any thread.
#include <string>

class TiXmlDocument;

// Deeper than any of the program's files is ever nested.
constexpr int kMaxXmlNesting = 256;

// How a file's bytes are read. TinyXML is told the same, so that it never
// guesses from the file itself.
enum class XmlBytes {
  // UTF-8 text, which must be well formed (the site table).
  kUtf8,
  // Bytes of a code page, one at a time (the favourites, code page 936).
  kCodePage,
};

// The whole file at path (as the host names files: UTF-8); false when it
// cannot be opened or read to the end.
bool ReadWholeXmlFile(const std::string& path, std::string* bytes);

// Whether the markup of xml (up to its first zero byte) can be followed and
// no element lies deeper than limit (a root element is at level 1).
bool XmlNestingWithin(const std::string& xml, XmlBytes bytes, int limit);

// Parses xml into document when XmlNestingWithin allows kMaxXmlNesting;
// true when TinyXML then read it without an error.
bool ParseGuardedXml(const std::string& xml, XmlBytes bytes, TiXmlDocument* document);
