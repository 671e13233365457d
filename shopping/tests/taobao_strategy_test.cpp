// The taobao family's strategy on page documents: the shop block, the
// listed prices, and pages without a price. (Promotion lookups, which
// download, are tested with the price check.)
#include "parse_strategy_taobao.h"
#include "test_support.h"

namespace {

using namespace shopping_test;

// Builds the div whose class decides whether the strategy reads the block. The cases vary this
// class to show which values count.
std::u16string Block(const std::u16string& className, const std::u16string& inside) {
  return u"<div class=\"" + className + u"\">" + inside + u"</div>";
}

// The listed price goes in the element with id J_StrPrice. The optional limited-time price goes in
// J_SpanLimitProm after it, so cases can show which of the two wins.
std::u16string Prices(const char16_t* listed, const char16_t* limited = nullptr) {
  std::u16string out = u"<strong id=\"J_StrPrice\">" + std::u16string(listed) + u"</strong>";
  if (limited) out += u"<em id=\"J_SpanLimitProm\">" + std::u16string(limited) + u"</em>";
  return out;
}

// A record with something in every field a successful parse clears.
ReducePriceItem Prepared() {
  // Sets the id, base price, previous price and added time to nonzero values. The byte comparisons
  // after a parse can then show whether these fields were cleared or kept.
  ReducePriceItem item = MakeItem(u"http://item.taobao.com/1", 300.0, u"old title");
  item.Id = 4;
  item.BasePrice = 250.0;
  item.PreviousPrice = 310.0;
  item.AddedTime = {1, 2};
  return item;
}

// The hr field is the expected result; price matters only when hr is S_OK.
struct PageCase {
  const char* name;
  std::u16string body;
  HRESULT hr;
  double price;
};

// The cases expect these rules. The lower of the listed and limited prices wins, so 128 and 99
// give 99. A range reads its first number. The class is matched ignoring case and surrounding
// blanks, but only as tb-wrap or tb-wrap tb-wrap-newshop, and a page holding both fails. Only the
// first block counts, so a later 1 does not beat 10. A text with no number, or one reading 0.00,
// gives way to the next price. The promotion element's 28.90 beats a listed 38.00.
TEST(TaoBaoStrategy, PagesTable) {
  const PageCase cases[] = {
      {"lowest listed price", Block(u"tb-wrap", Prices(u"128.00", u"99.00")), S_OK, 99.0},
      {"a range reads its first number", Block(u"tb-wrap", Prices(u"12.00 - 15.00")), S_OK, 12.0},
      {"the new-shop class", Block(u"tb-wrap tb-wrap-newshop", Prices(u"66")), S_OK, 66.0},
      {"class in capitals with blanks", Block(u"  TB-WRAP\t", Prices(u"5.5")), S_OK, 5.5},
      {"prices nested deeper", Block(u"tb-wrap", u"<ul><li><span id=\"j_strprice\">\n 42.10 </span></li></ul>"), S_OK,
       42.1},
      {"a price without a number is replaced by the next",
       Block(u"tb-wrap", Prices(u"暂无", u"30")), S_OK, 30.0},
      {"a later price without a number is no price", Block(u"tb-wrap", Prices(u"50", u"暂无")), S_OK, 50.0},
      {"a listed price of 0.00 is none", Block(u"tb-wrap", Prices(u"0.00")), E_FAIL, 0.0},
      {"a price of nothing does not hide the next", Block(u"tb-wrap", Prices(u".00", u"45")), S_OK, 45.0},
      {"the promotion price the script shows",
       Block(u"tb-wrap", Prices(u"¥38.00") + u"<em id=\"J_PromoPriceNum\" class=\"tb-rmb-num\">28.90-126.00</em>"),
       S_OK, 28.9},
      {"the first of two blocks", Block(u"tb-wrap", Prices(u"10")) + Block(u"tb-wrap", Prices(u"1")), S_OK, 10.0},
      {"prices outside the block do not count", Prices(u"1") + Block(u"tb-wrap", Prices(u"20")), S_OK, 20.0},
      {"both classes on one page", Block(u"tb-wrap", Prices(u"10")) + Block(u"tb-wrap tb-wrap-newshop", Prices(u"9")),
       E_FAIL, 0.0},
      {"no block", Prices(u"10"), E_FAIL, 0.0},
      {"another class", Block(u"tb-wrap other", Prices(u"10")), E_FAIL, 0.0},
      {"a block that is no div", u"<section class=\"tb-wrap\">" + Prices(u"10") + u"</section>", E_FAIL, 0.0},
      {"a block without price elements", Block(u"tb-wrap", u"<p>sold out</p>"), E_FAIL, 0.0},
      {"an empty block", Block(u"tb-wrap", u""), E_FAIL, 0.0},
      {"price texts without any number", Block(u"tb-wrap", Prices(u"¥", u"...")), E_FAIL, 0.0},
      {"promotion data naming no document", Block(u"tb-wrap", u"<i id=\"J_VipPriceData\">{isVip:1}</i>"), E_FAIL,
       0.0},
      {"a blank after the brace hides the address",
       Block(u"tb-wrap", Prices(u"40") + u"<i id=\"J_VipPriceData\">{ promoteUrl:\"http://p/\"}</i>"), S_OK, 40.0},
      {"not HTML at all", u"\x01\x02 {\"price\": 5} \xFFFD", E_FAIL, 0.0},
  };
  CParseStrategyTaoBao strategy;
  for (const PageCase& c : cases) {
    auto document = LoadDocument(c.body);
    ReducePriceItem item = Prepared();
    const ReducePriceItem before = item;
    // No rules are passed; this strategy is expected to find the price from the block alone.
    ASSERT_EQ(strategy.Parse(document.Get(), &item, nullptr), c.hr) << c.name;
    // On success the record must equal, byte for byte, a freshly initialized one holding only the
    // price. The id, title, address, base and previous prices are therefore all cleared. On
    // failure the record must be exactly as it was.
    if (c.hr == S_OK) {
      // The whole record is replaced by one holding only the price.
      ReducePriceItem expected{};
      InitReducePriceItem(&expected);
      expected.CurrentPrice = c.price;
      EXPECT_EQ(std::memcmp(&item, &expected, sizeof item), 0) << c.name << ": " << item.CurrentPrice;
    } else {
      EXPECT_EQ(std::memcmp(&item, &before, sizeof item), 0) << c.name;
    }
  }
}

// The listed price as the shop writes it, its sign in an element of its
// own ("&yen;" decoded), with and without a limited-time price.
TEST(TaoBaoStrategy, PricesBehindTheirSign) {
  // The sign may sit in its own em (written &yen; and decoded by the document), directly before
  // the number, or separated by blanks. With a limited price of 30.00 beside it, the lower price
  // wins. So 38 gives 30, 12 stays 12, and the range 57.80-252.00 gives 30, because its first
  // number is 57.8. A word before the number, as in the last case, leaves no readable price.
  struct Case {
    const char16_t* listed;
    HRESULT hr;
    double price;         // the listed price alone
    double withLimited;   // with a limited-time price of 30.00 beside it
  } cases[] = {
      {u"&yen;</em><em class=\"tb-rmb-num\">38.00", S_OK, 38.0, 30.0},
      {u"¥38.00", S_OK, 38.0, 30.0},
      {u"￥ 38.00", S_OK, 38.0, 30.0},
      {u"\n ¥ 12", S_OK, 12.0, 12.0},
      {u"&yen;</em><em class=\"tb-rmb-num\">57.80-252.00", S_OK, 57.8, 30.0},
      {u"12.00 - 15.00", S_OK, 12.0, 12.0},
      {u"¥", E_FAIL, 0.0, 30.0},
      {u"", E_FAIL, 0.0, 30.0},
      {u"¥¥", E_FAIL, 0.0, 30.0},
      {u"价格 38.00", E_FAIL, 0.0, 30.0},
  };
  CParseStrategyTaoBao strategy;
  for (const Case& c : cases) {
    const std::u16string listed = u"<strong id=\"J_StrPrice\"><em class=\"tb-rmb\">" + std::u16string(c.listed) +
                                  u"</em></strong>";
    for (const bool limited : {false, true}) {
      const std::u16string body =
          listed + (limited ? u"<span id=\"J_SpanLimitProm\">¥30.00</span>" : u"");
      auto document = LoadDocument(Block(u"tb-wrap", body));
      ReducePriceItem item = Prepared();
      // With the limited price present, every case succeeds. A listed text that reads as no price
      // leaves the limited 30.00 as the price.
      const HRESULT expected = limited ? S_OK : c.hr;
      ASSERT_EQ(strategy.Parse(document.Get(), &item, nullptr), expected) << Narrow(c.listed) << " " << limited;
      if (expected == S_OK) {
        EXPECT_DOUBLE_EQ(item.CurrentPrice, limited ? c.withLimited : c.price) << Narrow(c.listed);
      }
    }
  }
}

// Texts that read below the lowest price are no price; 0.01 is one.
TEST(TaoBaoStrategy, PricesOfNothing) {
  // Each text that fails reads as no price: a value below 0.01 (.00, 0.00, 0.004), a bare sign, or
  // a negative number. The record stays untouched.
  struct Case {
    const char16_t* text;
    HRESULT hr;
  } cases[] = {
      {u".00", E_FAIL}, {u"0.00", E_FAIL}, {u"￥", E_FAIL}, {u"0.004", E_FAIL}, {u"¥-5", E_FAIL}, {u"0.01", S_OK},
  };
  CParseStrategyTaoBao strategy;
  for (const Case& c : cases) {
    auto document = LoadDocument(Block(u"tb-wrap", Prices(c.text)));
    ReducePriceItem item = Prepared();
    const ReducePriceItem before = item;
    ASSERT_EQ(strategy.Parse(document.Get(), &item, nullptr), c.hr) << Narrow(c.text);
    if (c.hr == S_OK) {
      EXPECT_DOUBLE_EQ(item.CurrentPrice, 0.01);
    } else {
      EXPECT_EQ(std::memcmp(&item, &before, sizeof item), 0) << Narrow(c.text);
    }
  }
}

TEST(TaoBaoStrategy, NullArguments) {
  CParseStrategyTaoBao strategy;
  ReducePriceItem item = Prepared();
  // A null document fails before any record is touched.
  EXPECT_EQ(strategy.Parse(nullptr, &item, nullptr), E_FAIL);
  // Without a record the price is found and nothing is written.
  auto document = LoadDocument(Block(u"tb-wrap", Prices(u"3")));
  EXPECT_EQ(strategy.Parse(document.Get(), nullptr, nullptr), S_OK);
  // Given no element, ParseShopDiv reports false.
  EXPECT_FALSE(strategy.ParseShopDiv(&item, nullptr));
  // The site's rules play no part.
  std::vector<std::u16string> rules{u"$$tag=strong$$"};
  EXPECT_EQ(strategy.Parse(document.Get(), &item, &rules), S_OK);
  EXPECT_EQ(item.CurrentPrice, 3.0);
}

}  // namespace
