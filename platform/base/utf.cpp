/*
 * Converts text between UTF-16 and UTF-8. The UTF-16 to UTF-8 path first counts the output bytes,
 * grows the string once, then writes each unit or surrogate pair in place, copying runs of ASCII
 * four units at a time. The UTF-8 to UTF-16 path decodes each lead byte with its continuation
 * bytes and splits code points above U+FFFF into surrogate pairs. Both turn invalid input into
 * U+FFFD.
 */
#include "utf.h"

#include <cstdint>
#include <cstring>

namespace quorla {
namespace {

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // Example: U+1F600 becomes 0xF600, so the lead is 0xD800 + 0x3D = 0xD83D and the trail is
    // 0xDC00 + 0x200 = 0xDE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

}  // namespace

namespace {

bool IsLeadSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// UTF-8 bytes of the text; an unpaired surrogate counts as U+FFFD (3).
std::size_t Utf8Length(std::u16string_view text) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (IsLeadSurrogate(c) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1])) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

}  // namespace

void AppendUtf16AsUtf8(std::string& out, std::u16string_view text) {
  // Sized once and written in place: pages run to megabytes.
  const std::size_t start = out.size();
  out.resize(start + Utf8Length(text));
  char* p = out.data() + start;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Markup is mostly ASCII: four units at a time while they all are.
    while (i + 4 <= text.size()) {
      std::uint64_t units;
      std::memcpy(&units, text.data() + i, sizeof units);
      // The mask holds bits 7 to 15 of each 16-bit unit, so any unit at or above 0x80 stops the
      // fast path. The mask is the same in every lane, so byte order does not matter.
      if (units & 0xFF80FF80FF80FF80u) break;
      p[0] = static_cast<char>(text[i]);
      p[1] = static_cast<char>(text[i + 1]);
      p[2] = static_cast<char>(text[i + 2]);
      p[3] = static_cast<char>(text[i + 3]);
      p += 4;
      i += 4;
    }
    // The fast path may have used up the rest of the text.
    if (i >= text.size()) break;
    char32_t c = text[i];
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
      continue;
    }
    if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
      continue;
    }
    if (IsLeadSurrogate(text[i]) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1])) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      *p++ = static_cast<char>(0xF0 | (c >> 18));
      *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  AppendUtf16AsUtf8(out, text);
  return out;
}

std::string Utf16ToUtf8(LPCWSTR text) {
  if (!text) return {};
  return Utf16ToUtf8(std::u16string_view(text));
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t cp;
    char32_t min;
    if (b < 0x80) {
      out += b;
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    // This rejects overlong forms (C0 80 decodes to 0, below min 0x80), values past U+10FFFF and
    // encoded surrogates.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += u'\uFFFD';
      // A truncated sequence resumes at the byte that broke it, so E2 41 gives U+FFFD then 'A'.
      i = ok ? j : (j > i + 1 ? j : i + 1);
      continue;
    }
    AppendUtf16(out, cp);
    i = j;
  }
  return out;
}

}  // namespace quorla
