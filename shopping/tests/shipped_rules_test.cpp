// The shipped site table: every shop of it, each rule against a page built
// the way the rule expects that shop's product pages to look, and the shops'
// pages of each layout as the checks and the browser get them.
#include "fixtures/shop_pages.h"
#include "page_charset.h"
#include "page_parser.h"
#include "shopping/text_conversions.h"
#include "test_support.h"

namespace {

using namespace shopping_test;
using namespace shop_pages;

// Loads the site table from the configuration file in the source tree and moves it into the
// parser. A failed load is recorded as a test failure, but the parser is still returned, so the
// later checks run against whatever the table holds.
PageParser ShippedParser() {
  SiteTable table;
  EXPECT_TRUE(table.LoadFile(std::string(QUORLA_SOURCE_DIR) + "/config/domainList.xml"));
  return PageParser(std::move(table));
}

// The table must hold exactly these eleven keys, and each entry must carry its display name and
// its type.
TEST(ShippedSiteTable, ListsTheShopsWithTheirStrategies) {
  PageParser parser = ShippedParser();
  struct Shop {
    const char16_t* key;
    const char16_t* name;
    int type;
  } shops[] = {
      {u"taobao.com", u"淘宝网", 1},  {u"tmall.com", u"天猫", 0},     {u"tmall.hk", u"天猫国际", 0},
      {u"jd.com", u"京东", 0},        {u"jd.hk", u"京东全球购", 0},   {u"dangdang.com", u"当当", 0},
      {u"suning.com", u"苏宁易购", 0}, {u"amazon.cn", u"亚马逊中国", 0}, {u"vip.com", u"唯品会", 0},
      {u"yhd.com", u"1号店", 0},      {u"gome.com.cn", u"国美", 0},
  };
  EXPECT_EQ(parser.Sites().size(), std::size(shops));
  for (const Shop& s : shops) {
    const DomainInfo* site = parser.Sites().Find(s.key);
    ASSERT_NE(site, nullptr) << Narrow(s.key);
    EXPECT_EQ(site->name, s.name);
    EXPECT_EQ(site->type, s.type);
    // Ties the type to the rule list: an entry of type 0 must have at least one rule, and an entry
    // of any other type must have none.
    EXPECT_EQ(site->rules.empty(), s.type != 0) << Narrow(s.key);
  }
}

// One page for each shipped rule. The rule field is only a label printed on failure, url selects
// the site entry, and price is the value the parse must write.
struct Fixture {
  const char* rule;  // which rule the page exercises
  const char16_t* url;
  std::u16string page;
  double price;
};

// Wraps a body in a page that puts two price-like texts before it: a p-price span inside a script
// string holding 0.01, and a header span of class "price" holding 9.99. A rule that matched either
// one would read 0.01 or 9.99 instead of the fixture's price. The fixed title gives every page the
// same expected title.
std::u16string Page(const std::u16string& body) {
  return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>商品</title>"
         u"<script>var pageConfig = {price: '<span class=\"p-price\">0.01</span>'};</script></head><body>"
         u"<div class=\"header\"><span class=\"price\">9.99</span></div>" +
         body + u"</body></html>";
}

// Each page is parsed into a fresh record and must yield exactly its price and the page title. The
// cases cover several layouts. A thousands separator must be read through, so ￥2,899.00 gives
// 2899. A sign can sit in an element of its own. A price can be split by an inner element, so
// ¥<i>1299</i>.00 gives 1299. A deal price can come before the regular one, so 139 is read rather
// than 199.
TEST(ShippedSiteTable, EveryRuleReadsItsShopsPage) {
  PageParser parser = ShippedParser();
  const Fixture fixtures[] = {
      {"jd p-price", u"https://item.jd.com/100012043978.html",
       Page(u"<div class=\"summary-price J-summary-price\"><div class=\"dd\"><span class=\"p-price\">"
            u"<span>￥</span><span class=\"price J-p-100012043978\">5999.00</span></span></div></div>"),
       5999.0},
      {"jd jd-price", u"http://item.jd.com/1.html",
       Page(u"<ul id=\"summary\"><li><div class=\"dd\"><strong id=\"jd-price\">￥2,899.00</strong></div></li></ul>"),
       2899.0},
      {"dangdang dd-price", u"http://product.dangdang.com/23761145.html",
       Page(u"<div class=\"price_d\"><p id=\"dd-price\"><span class=\"yen\">¥</span>59.50</p></div>"), 59.5},
      {"dangdang salePriceTag", u"http://product.dangdang.com/1.html",
       Page(u"<div class=\"price_d\">当当价<span id=\"salePriceTag\">¥35.80</span></div>"), 35.8},
      {"suning mainprice", u"https://product.suning.com/0000000000/10624524563.html",
       Page(u"<dl class=\"proinfo-main\"><dd><span class=\"mainprice\">¥<i>1299</i>.00</span></dd></dl>"), 1299.0},
      {"suning promotionPrice", u"http://product.suning.com/1.html",
       Page(u"<div class=\"price\"><span id=\"promotionPrice\">¥ 4,399.00</span></div>"), 4399.0},
      {"amazon dealprice", u"https://www.amazon.cn/dp/B07G2W5Z3M",
       Page(u"<table><tr><td>秒杀价:</td><td><span id=\"priceblock_dealprice\" class=\"a-size-medium a-color-price\">"
            u"￥139.00</span></td></tr><tr><td><span id=\"priceblock_ourprice\">￥199.00</span></td></tr></table>"),
       139.0},
      {"amazon ourprice", u"https://www.amazon.cn/dp/B01",
       Page(u"<span id=\"priceblock_ourprice\" class=\"a-size-medium a-color-price\">￥1,088.00</span>"), 1088.0},
      {"amazon core price", u"https://www.amazon.cn/dp/B02",
       Page(u"<div id=\"corePrice_feature_div\"><span class=\"a-price\"><span class=\"a-offscreen\">￥79.90</span>"
            u"<span aria-hidden=\"true\">￥79<span class=\"a-price-decimal\">.</span>90</span></span></div>"),
       79.9},
      {"vip sp-price", u"https://detail.vip.com/detail-1234-5678.html",
       Page(u"<div class=\"pi-price-box\"><span class=\"sp-price\">199</span><del class=\"marketPrice\">599</del></div>"),
       199.0},
      {"vip J-price", u"https://detail.vip.com/detail-1-2.html",
       Page(u"<div class=\"price\">¥<em class=\"J-price\">89.00</em></div>"), 89.0},
      {"yhd current_price", u"http://item.yhd.com/12345.html",
       Page(u"<div class=\"mod_price\">¥<span id=\"current_price\">25.90</span></div>"), 25.9},
      {"gome prdPrice", u"https://item.gome.com.cn/9140141034-1130598282.html",
       Page(u"<div class=\"price-wrap\"><span class=\"price\" id=\"prdPrice\">¥3599.00</span></div>"), 3599.0},
  };
  for (const Fixture& f : fixtures) {
    // The record's address is empty, so the site is chosen only from the url passed to ParseHtml.
    ReducePriceItem item = MakeItem(u"");
    ASSERT_EQ(parser.ParseHtml(f.page.c_str(), f.url, &item), S_OK) << f.rule;
    EXPECT_DOUBLE_EQ(item.CurrentPrice, f.price) << f.rule;
    EXPECT_EQ(std::u16string(item.Title), u"商品") << f.rule;
  }
}

// Sites are found by host, so subdomains such as item., item.m. and npcitem. must resolve to their
// shop's entry. The .hk hosts must get their own names, not those of the hosts they extend.
TEST(ShippedSiteTable, TheBigShopsOverseasAndMobileHostsAreKnown) {
  PageParser parser = ShippedParser();
  struct Host {
    const char16_t* url;
    const char16_t* name;
  } hosts[] = {
      {u"https://item.jd.com/1.html", u"京东"},
      {u"https://item.m.jd.com/product/1.html", u"京东"},
      {u"https://npcitem.jd.hk/1.html", u"京东全球购"},
      {u"https://detail.tmall.com/item.htm?id=1", u"天猫"},
      {u"https://detail.tmall.hk/hk/item.htm?id=1", u"天猫国际"},
      {u"https://item.taobao.com/item.htm?id=1", u"淘宝网"},
  };
  for (const Host& h : hosts) {
    ReducePriceItem item = MakeItem(u"");
    // Fills only the site name from the url; no page is parsed here.
    FillSiteName(parser, h.url, &item);
    EXPECT_EQ(std::u16string(item.SiteName), h.name) << Narrow(h.url);
  }
}

// The fixture pages of every layout, in UTF-8 and GBK with either form of
// the meta element, read with the page's real address: decoded as the
// price check decodes a download, and as the browser's live document gives
// its text. A page without a price fails and leaves the record alone.
TEST(ShippedSiteTable, ReadsTheShopsPagesOfEachLayout) {
  PageParser parser = ShippedParser();
  // Each fixture page is parsed eight times: in two charsets, with two meta forms, and decoded two
  // ways. A trace names the combination behind any failure.
  for (const ShopPage& page : ShopPages()) {
    for (Charset charset : {Charset::kUtf8, Charset::kGbk}) {
      for (MetaForm form : {MetaForm::kCharset, MetaForm::kHttpEquiv}) {
        // The downloaded route has only the bytes and their meta element to find the charset from.
        // The live route decodes with the charset already known. Both must give the same result.
        const std::string bytes = PageBytes(page, charset, form);
        const std::u16string asDownloaded = DecodePageBytes(bytes.c_str());
        const std::u16string asLive = charset == Charset::kUtf8 ? Utf8ToWide(bytes.c_str()) : ChinaAcpToWide(bytes.c_str());
        for (const std::u16string* text : {&asDownloaded, &asLive}) {
          SCOPED_TRACE(std::string(page.layout) + (charset == Charset::kUtf8 ? ", utf-8" : ", gbk") +
                       (form == MetaForm::kCharset ? ", meta charset" : ", meta http-equiv") +
                       (text == &asLive ? ", live" : ", downloaded"));
          // The record starts at 777.0 so that a failed parse can be told apart from one that
          // wrote a price. On a page without a price the value must still be 777.0.
          ReducePriceItem item = MakeItem(u"", 777.0);
          const HRESULT hr = parser.ParseHtml(text->c_str(), page.url, &item);
          if (page.price == kNoPrice) {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(item.CurrentPrice, 777.0);
          } else {
            EXPECT_EQ(hr, S_OK);
            EXPECT_DOUBLE_EQ(item.CurrentPrice, page.price);
            // On success the record's address must equal the page's url, so a parse writes the
            // address as well as the price.
            EXPECT_EQ(std::u16string(item.Url), page.url);
          }
        }
      }
    }
  }
}

// Before its script runs, the price span is empty. The parse must then fail rather than take the
// 0.01 in the script string or the 9.99 in the header that Page adds.
TEST(ShippedSiteTable, PagesWhosePriceIsFilledByScriptGiveNoPrice) {
  PageParser parser = ShippedParser();
  // Before the script runs, the price element holds nothing to read.
  std::u16string page = Page(u"<span class=\"p-price\"><span>￥</span><span class=\"price J-p-1\"></span></span>");
  ReducePriceItem item = MakeItem(u"");
  EXPECT_EQ(parser.ParseHtml(page.c_str(), u"https://item.jd.com/1.html", &item), E_FAIL);
}

}  // namespace
