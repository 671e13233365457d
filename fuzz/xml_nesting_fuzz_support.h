#pragma once
// What the fuzz targets of the two XML readers share: a check that the
// nesting guard never counts fewer levels than TinyXML goes down on the same
// bytes, and a mutator that knows the markup the guard must follow, so that
// the fuzzer builds comments, CDATA, quoted values, declarations and deep
// nesting out of them instead of waiting to hit them by chance. Include it
// in exactly one source of a target: it defines the mutator.
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "shopping/xml_read_guard.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace xml_fuzz {

// How deep TinyXML went: an element whose parse failed stays in the tree.
inline int TreeDepth(const TiXmlNode* node) {
  int deepest = 0;
  for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
    deepest = std::max(deepest, TreeDepth(child) + (child->ToElement() ? 1 : 0));
  return deepest;
}

// Traps when the guard would let the text through with a bound below the
// level TinyXML reached reading it as the reader does.
inline void CheckGuardCountsEveryLevel(const std::string& xml, XmlBytes bytes) {
  TiXmlDocument document;
  document.Parse((xml + std::string(8, '\0')).c_str(), nullptr,
                 bytes == XmlBytes::kUtf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
  const int depth = TreeDepth(&document);
  if (depth > 0 && XmlNestingWithin(xml, bytes, depth - 1)) __builtin_trap();
}

// Pieces of markup, the halves of each construct apart so that they can
// enclose other pieces.
inline const char* const kMarkup[] = {
    "<a>", "</a>", "<a/>", "<a x=\"", "\">", "<a x='", "'>", "<a x=1/>", "<a x=\"/>\">", "<!--", "-->", "<![CDATA[",
    "]]>", "<?xml version=\"", "\"?>", "<?xml ", "encoding='", "<?pi ", "?>", "<!DOCTYPE r [", "]>", "</", "/>", ">",
    "<", "=", "\"", "'", " ", "\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xE4\xB8\xAD", "\xE4", "\x7F", "&#x41;", "&amp;",
};

}  // namespace xml_fuzz

// Besides the fuzzer's own mutations: a piece of markup put in, or a stretch
// of the input repeated, which nests whatever opens in it.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::minstd_rand random(seed);
  std::string text(reinterpret_cast<const char*>(data), size);
  switch (random() % 3) {
    case 0:
      return LLVMFuzzerMutate(data, size, maxSize);
    case 1: {
      const char* piece = xml_fuzz::kMarkup[random() % std::size(xml_fuzz::kMarkup)];
      text.insert(text.empty() ? 0 : random() % (text.size() + 1), piece);
      break;
    }
    default: {
      if (text.empty()) return LLVMFuzzerMutate(data, size, maxSize);
      const std::size_t start = random() % text.size();
      const std::size_t length = 1 + random() % std::min<std::size_t>(text.size() - start, 24);
      const std::string stretch = text.substr(start, length);
      // Mostly a few copies; now and then enough to pass the guard's bound.
      const std::size_t times = 2 + random() % (random() % 8 == 0 ? 300 : 12);
      std::string repeated;
      for (std::size_t i = 0; i < times && repeated.size() + stretch.size() <= maxSize; ++i) repeated += stretch;
      text.replace(start, length, repeated);
      break;
    }
  }
  if (text.size() > maxSize) text.resize(maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}
