/*
 * Finds the number in a price text in two ways. ParsePriceText scans for the first run of digits
 * and points that holds a digit. ReadPriceAfterSign skips leading blanks and yen signs and then
 * lets the C runtime read a leading decimal.
 */
#include "price_text.h"

#include <string>

#include "win/crt_numbers.h"

namespace {

const char16_t kPriceCharacters[] = u"1234567890.";

bool IsPriceCharacter(char16_t c) { return std::u16string_view(kPriceCharacters).find(c) != std::u16string_view::npos; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsBlankOrSign(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0' || c == u'\u3000' || c == u'\u00A5' ||
         c == u'\uFFE5';
}

}  // namespace

bool ParsePriceText(std::u16string_view text, double* price) {
  if (!price) return false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsPriceCharacter(text[i])) {
      ++i;
      continue;
    }
    // A run of price characters, thousands separators dropped.
    std::u16string run;
    bool hasDigit = false;
    for (; i < text.size(); ++i) {
      char16_t c = text[i];
      if (IsPriceCharacter(c)) {
        run += c;
        hasDigit = hasDigit || IsDigit(c);
      } else if (c == u',' && i > 0 && IsDigit(text[i - 1]) && i + 1 < text.size() && IsDigit(text[i + 1])) {
        continue;
      } else {
        break;
      }
    }
    // A run with no digit, such as "...", is passed over and the scan resumes after it, so "...
    // 12" gives 12.0.
    if (hasDigit) {
      *price = _wtof(run.c_str());
      return true;
    }
  }
  return false;
}

bool ReadLeadingDecimal(const std::u16string& text, double* value) {
  LPWSTR end = nullptr;
  double read = _wcstod(text.c_str(), &end);
  if (value) *value = read;
  return end && end != text.c_str();
}

bool ReadPriceAfterSign(std::u16string_view text, double* value) {
  std::size_t at = 0;
  while (at < text.size() && IsBlankOrSign(text[at])) ++at;
  double read = 0.0;
  // The rest is copied into a string so the runtime reader sees terminated text. Because read is a
  // local, *value stays untouched on failure.
  if (!ReadLeadingDecimal(std::u16string(text.substr(at)), &read)) return false;
  if (value) *value = read;
  return true;
}
