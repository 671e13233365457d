/*
 * Tests the layer's code page converters against fixed cases, a reference decoder, error codes and
 * several threads at once. Decode and Encode call each converter twice: first with size zero to
 * learn the length, then with a buffer of exactly that length, and they expect both calls to
 * agree. WholeTextGbk decodes with iconv over the whole input and serves as the expected result
 * for the layer's GBK decoder, which hands only the runs around non-ASCII bytes to iconv. Later
 * tests check the last error, the default character, terminator counting and the per-thread
 * locale.
 */
#include <errno.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <random>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include "win/last_error.h"
#include "win/text_encoding.h"

namespace {

// A zero or negative length from the sizing call gives an empty string and skips the second call,
// so a rejected input shows up as an empty result.
std::u16string Decode(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) {
    EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
  }
  return out;
}

// usedDefault must stay null for CP_UTF8, where the converter rejects any used-default pointer as
// an invalid parameter.
std::string Encode(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr) {
  int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, usedDefault);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) {
    EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                                  usedDefault),
              n);
  }
  return out;
}

TEST(TextEncoding, CodePage936RoundTrips) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"\xCA\xD6\xBB\xFA", u"手机"},
      {"abc", u"abc"},
      {"\xBC\xDB\xB8\xF1: 12.00\xD4\xAA", u"价格: 12.00元"},
      {"\x80", u"€"},  // the Windows code page's euro sign
      {"\xA3\xA4", u"￥"},
  };
  // CP_ACP and CP_THREAD_ACP map to the same GBK converter as CP_GBK, so every case must give
  // identical results under all three.
  for (UINT cp : {CP_GBK, CP_ACP, CP_THREAD_ACP}) {
    for (const Case& c : cases) {
      EXPECT_EQ(Decode(cp, c.bytes), c.text);
      EXPECT_EQ(Encode(cp, c.text), c.bytes);
    }
  }
}

TEST(TextEncoding, BrokenBytesBecomeReplacementsWithoutSwallowingText) {
  // A lead byte followed by '<' must not eat the '<'.
  EXPECT_EQ(Decode(CP_GBK, "\xCA<b>"), u"\uFFFD<b>");
  EXPECT_EQ(Decode(CP_GBK, "ab\xFF"), u"ab\uFFFD");
  EXPECT_EQ(Decode(CP_GBK, "ab\xCA"), u"ab\uFFFD");
  EXPECT_EQ(Decode(CP_UTF8, "a\xE4\xBD"), u"a\uFFFD");
  EXPECT_EQ(Decode(CP_UTF8, "\xC0\xAFx").back(), u'x');
  std::string bytes = "\xCA<";
  SetLastError(0);
  // With MB_ERR_INVALID_CHARS, a broken sequence fails the whole call with 0 instead of yielding
  // replacements; the sizing call alone shows it.
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, MB_ERR_INVALID_CHARS, bytes.data(), 2, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  bytes = "\xE4\xBD";
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), 2, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

// Code page 936 decoded by iconv over the whole text at once, every byte
// that starts no valid sequence one U+FFFD: what the layer must give however
// it splits the text.
std::u16string WholeTextGbk(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-16LE", "CP936");
  // One unit per byte is enough because no byte yields more than one unit; the extra unit is spare
  // room.
  std::u16string out(bytes.size() + 1, u'\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* dst = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size() * 2;
  // A failed iconv call leaves in at the byte it could not convert; that byte becomes one U+FFFD,
  // is skipped, and the descriptor is reset before conversion resumes.
  while (inLeft > 0 && iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) {
    const char16_t replacement = u'\uFFFD';
    std::memcpy(dst, &replacement, 2);
    dst += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  // outLeft counts unused bytes. For example, with 4 input bytes the buffer holds 10 bytes; 3
  // units written leave outLeft at 4, and (10 - 4) / 2 = 3.
  out.resize((out.size() * 2 - outLeft) / 2);
  return out;
}

TEST(TextEncoding, CodePage936DecodesAsTheWholeTextWouldWhereverAsciiRunsAre) {
  // Trail bytes in the ASCII range, lead bytes before ASCII, broken pairs at
  // either end and between ASCII runs.
  const std::string cases[] = {
      "\x81\x40\x41",    "\x81\x41\x41" "b",    "<p>\xCA\xD6</p>", "\xCA\xD6\xBB\xFA" "ab\xBC",
      "a\x81\x7F\x41x",  "\xFF\x40\x40",     "\x80\x41\x42",    "x\xCA",
      "\xCA<b>\xCA\xD6", "\xA3\xA4\x30\x30", "\x81\x30\x81\x30" "abc",
  };
  for (const std::string& bytes : cases) EXPECT_EQ(Decode(CP_GBK, bytes), WholeTextGbk(bytes)) << bytes;
  // Random texts, mostly ASCII with bytes of every kind between.
  std::mt19937 random(936);
  // The fixed seed makes the 2000 texts the same on every run. Lengths run from 0 to 39; an empty
  // text makes the converter fail with zero, which Decode turns into the same empty string the
  // reference gives.
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 40, '\0');
    // Two bytes in three are printable ASCII (0x20 to 0x7F) and the third is any byte value, so
    // non-ASCII bytes fall between ASCII runs at varying places.
    for (char& byte : bytes) byte = static_cast<char>(random() % 3 ? 0x20 + random() % 0x60 : random() % 256);
    ASSERT_EQ(Decode(CP_GBK, bytes), WholeTextGbk(bytes)) << "round " << round;
  }
}

TEST(TextEncoding, Utf16ToUtf8PairsSurrogatesAndReplacesUnpairedOnes) {
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"a", "a"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u4EF7", "\xE4\xBB\xB7"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(u"a\xD83D"), "a\xEF\xBF\xBD"},                    // a lead at the end
      {std::u16string(u"\xD83D" u"b"), "\xEF\xBF\xBD" "b"},                  // a lead before no trail
      {std::u16string(u"\xDE00x"), "\xEF\xBF\xBDx"},                     // a trail alone
      {std::u16string(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD"},   // a pair the wrong way round
      {std::u16string(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {std::u16string(u"\u007F\u0080\u07FF\u0800\uFFFF"), "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
      // Runs of ASCII longer than four units around every other kind.
      {std::u16string(u"abcdefg\u00E9hijklmn\xD83D\xDE00opqrstu\xDE00vwxyzAB\u4EF7"),
       "abcdefg\xC3\xA9hijklmn\xF0\x9F\x98\x80opqrstu\xEF\xBF\xBDvwxyzAB\xE4\xBB\xB7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(CP_UTF8, c.text), c.bytes);
    // Paired surrogates come back as they were; unpaired ones as U+FFFD.
    std::u16string back = Decode(CP_UTF8, c.bytes);
    // A case whose bytes hold the UTF-8 form of U+FFFD had an unpaired unit replaced and cannot
    // come back unchanged, so only the other cases are compared.
    if (c.bytes.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(back, c.text);
    }
  }
}

TEST(TextEncoding, Utf8) {
  EXPECT_EQ(Decode(CP_UTF8, "\xE4\xBB\xB7\xE6\xA0\xBC"), u"价格");
  EXPECT_EQ(Decode(CP_UTF8, "\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(Encode(CP_UTF8, u"价格"), "\xE4\xBB\xB7\xE6\xA0\xBC");
  EXPECT_EQ(Encode(CP_UTF8, std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(TextEncoding, UnmappableUnitsTakeTheDefaultCharacter) {
  BOOL used = FALSE;
  // The pair gives a single '?', so a surrogate pair counts as one unmappable character.
  EXPECT_EQ(Encode(CP_GBK, u"a\U0001F600b", &used), "a?b");
  EXPECT_TRUE(used);
  EXPECT_EQ(Encode(CP_GBK, u"ab", &used), "ab");
  EXPECT_FALSE(used);
  std::u16string lone(1, u'\xDC00');
  EXPECT_EQ(Encode(CP_GBK, lone, &used), "?");
  char out[4] = {};
  const char star = '*';
  // A caller's default character takes the place of '?', and the return value counts bytes
  // written: one here.
  EXPECT_EQ(WideCharToMultiByte(CP_GBK, 0, u"\u0E01", 1, out, 4, &star, &used), 1);
  EXPECT_EQ(out[0], '*');
}

TEST(TextEncoding, TerminatorsSizesAndErrors) {
  // -1 counts the terminator in both directions.
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "\xCA\xD6", -1, nullptr, 0), 2);
  char16_t wide[8];
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "\xCA\xD6", -1, wide, 8), 2);
  EXPECT_EQ(std::u16string(wide), u"手");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"手", -1, nullptr, 0, nullptr, nullptr), 4);

  SetLastError(0);
  // Six units need six places; a size of 3 fails with nothing written rather than truncating.
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "abcdef", 6, wide, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  struct Bad {
    UINT cp;
    const char* bytes;
    int count;
  } bad[] = {{1252, "a", 1}, {CP_UTF8, nullptr, 1}, {CP_UTF8, "a", 0}, {CP_UTF8, "a", -2}};
  for (const Bad& b : bad) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(b.cp, 0, b.bytes, b.count, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  BOOL used;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Zero bytes inside a counted text are kept.
  EXPECT_EQ(Decode(CP_GBK, std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

// GetACP reports 936 and every thread starts at LOCALE_ZH_CN, so the new thread sees the start
// value, not the one just set.
TEST(TextEncoding, ThreadLocaleBelongsToItsThread) {
  EXPECT_EQ(GetACP(), 936u);
  LCID original = GetThreadLocale();
  EXPECT_EQ(original, LOCALE_ZH_CN);
  EXPECT_TRUE(SetThreadLocale(0x20804));
  LCID seenByOther = 0;
  std::thread([&] { seenByOther = GetThreadLocale(); }).join();
  EXPECT_EQ(GetThreadLocale(), 0x20804u);
  EXPECT_EQ(seenByOther, LOCALE_ZH_CN);
  // The locale is thread_local, so without this the changed value would stay on this thread for
  // later tests that run on it.
  SetThreadLocale(original);
}

// Each thread uses its own iconv descriptors. Mismatches are counted atomically rather than
// asserted inside the threads, and the trailing lone lead byte exercises the replacement path
// under load.
TEST(TextEncoding, ConvertersAreUsableFromManyThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        if (Decode(CP_GBK, "\xCA\xD6\xBB\xFA\xCA") != u"手机\uFFFD") ++wrong;
        if (Encode(CP_GBK, u"手机") != "\xCA\xD6\xBB\xFA") ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
