// The price check of the deployed Vendrix.dll with the shipped site table
// over a local shop: the fixture pages of the shipped shops, served under
// their real addresses by the local server, which every http address
// reaches as a proxy. A drop is reported only where a real price fell: not
// for pages whose price a script fills in, nor for a placeholder, nor for
// an error page that shows a lower price.
#include <stdlib.h>

#include <map>
#include <mutex>

#include "fixtures/shop_pages.h"
#include "kernel/binary_buffer.h"
#include "price_check/price_check_support.h"

namespace {

using namespace price_check_test;
using namespace shop_pages;
using quorla::testing::HttpRequest;
using quorla::testing::HttpResponder;
using shopping_test::MakeItem;
using shopping_test::Narrow;
using shopping_test::TempConfigHome;

constexpr double kListedPrice = 500.0;  // what the watch list holds before a check

// The address as the proxy sees it: http, with what follows the host.
std::string PlainHttp(const std::u16string& url) {
  std::string address = Narrow(url);
  if (address.rfind("https://", 0) == 0) address = "http://" + address.substr(8);
  return address;
}

class ShopCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = DeployedManager();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->GetCount(), 0u);
  }

  // Serves body with status at address (http, through the proxy).
  void Serve(const std::string& address, int status, const std::string& body, const std::string& location = "") {
    const std::size_t query = address.find('?');
    const std::string path = address.substr(0, query);
    auto& byQuery = responses[path];
    if (byQuery.empty()) {
      server.Route(path, [this, path](const HttpRequest& request, HttpResponder& out) {
        Response response;
        {
          std::lock_guard<std::mutex> hold(lock);
          response = responses[path][request.query];
        }
        const std::string extra = response.location.empty() ? "" : "Location: " + response.location + "\r\n";
        out.Respond(response.status, response.body, "text/html", extra);
      });
    }
    byQuery[query == std::string::npos ? "" : address.substr(query + 1)] = Response{status, body, location};
  }

  // Starts the shop, and sends every http address of this process to it.
  void Start() {
    ASSERT_TRUE(server.Start());
    const std::string proxy = "http://127.0.0.1:" + std::to_string(server.Port());
    setenv("http_proxy", proxy.c_str(), 1);
  }

  DWORD Watch(const std::string& address, double basePrice) {
    ReducePriceItem item = MakeItem(Wide(address).c_str(), kListedPrice, u"watched");
    item.BasePrice = basePrice;
    item.PreviousPrice = 600.0;
    return manager->AddItem(&item);
  }

  double Listed(DWORD id) {
    ReducePriceItem* item = nullptr;
    EXPECT_EQ(manager->GetItem(id, &item), S_OK);
    return item ? item->CurrentPrice : -1.0;
  }

  // The identifiers a check reports, in ascending order.
  std::vector<DWORD> Check() {
    IBinaryBuffer* dropped = nullptr;
    const HRESULT hr = manager->CheckPrices(&dropped);
    std::vector<DWORD> ids;
    if (SUCCEEDED(hr) && dropped) {
      ids.resize(dropped->GetSize() / sizeof(DWORD));
      if (!ids.empty()) std::memcpy(ids.data(), dropped->GetBuffer(), ids.size() * sizeof(DWORD));
    }
    if (dropped) dropped->Release();
    EXPECT_EQ(hr, ids.empty() ? E_FAIL : S_OK);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  struct Response {
    int status = 404;
    std::string body;
    std::string location;
  };
  TempConfigHome home;
  quorla::testing::HttpTestServer server;
  std::mutex lock;
  std::map<std::string, std::map<std::string, Response>> responses;
  S_COM::ComPtr<IReducePriceMgr> manager;
};

// Every fixture page, the server's HTML and the page after its scripts ran
// (as if a shop served that), under a threshold just above its price or,
// for a page without a price, far above anything: drops exactly where the
// page shows a price, and the lists's price of every other item untouched.
TEST_F(ShopCheckTest, DropsOnlyWhereARealPriceFell) {
  struct Watched {
    const ShopPage* page;
    DWORD id;
  };
  const std::vector<ShopPage> pages = ShopPages();
  std::vector<std::pair<const ShopPage*, std::string>> served;
  int n = 0;
  for (const ShopPage& page : pages) {
    std::string address = PlainHttp(page.url);
    address += std::string(address.find('?') == std::string::npos ? "?" : "&") + "served=" + std::to_string(n);
    const Charset charset = n % 2 ? Charset::kUtf8 : Charset::kGbk;
    const MetaForm form = n % 4 < 2 ? MetaForm::kHttpEquiv : MetaForm::kCharset;
    Serve(address, 200, PageBytes(page, charset, form));
    served.emplace_back(&page, address);
    ++n;
  }
  Start();
  std::vector<Watched> watched;
  std::vector<DWORD> expected;
  for (const auto& [page, address] : served) {
    const bool priced = page->price != kNoPrice;
    const DWORD id = Watch(address, priced ? page->price + 0.01 : 100000.0);
    watched.push_back({page, id});
    if (priced) expected.push_back(id);
    // The same page under a threshold at its price is no drop.
    if (priced) watched.push_back({nullptr, Watch(address, page->price)});
  }
  EXPECT_EQ(Check(), expected);
  for (const Watched& w : watched) {
    const bool dropped = w.page && w.page->price != kNoPrice;
    EXPECT_DOUBLE_EQ(Listed(w.id), dropped ? w.page->price : kListedPrice)
        << (w.page ? w.page->layout : "a page at its threshold");
  }
}

// A shop's error page lists other products at lower prices; read as the
// product's page it would be a drop. Also after a redirect.
TEST_F(ShopCheckTest, ErrorPagesShowingALowerPriceGiveNoDrop) {
  const std::vector<ShopPage> pages = ShopPages();
  const ShopPage& jd = pages[1];        // JD since 2016, after scripts: 5999.00
  const ShopPage& dangdang = pages.back();  // 29.60
  ASSERT_EQ(jd.price, 5999.0);
  ASSERT_EQ(dangdang.price, 29.6);
  ShopPage cheapJd = jd, cheapDangdang = dangdang;
  cheapJd.body = JdRow(u"1", u"1.00", u"");
  cheapDangdang.body = u"<p id=\"dd-price\"><span class=\"yen\">&yen;</span>1.00</p>";
  const std::string jdPage = PageBytes(cheapJd, Charset::kGbk, MetaForm::kHttpEquiv);
  const std::string dangdangPage = PageBytes(cheapDangdang, Charset::kUtf8, MetaForm::kCharset);

  Serve("http://item.jd.com/404.html", 404, jdPage);
  Serve("http://item.jd.com/500.html", 500, jdPage);
  Serve("http://product.dangdang.com/404.html", 404, dangdangPage);
  Serve("http://product.dangdang.com/503.html", 503, dangdangPage);
  Serve("http://product.dangdang.com/moved.html", 302, "", "http://product.dangdang.com/404.html");
  Serve("http://product.dangdang.com/renamed.html", 301, "", "http://product.dangdang.com/1.html");
  Serve("http://product.dangdang.com/1.html", 200, dangdangPage);
  Serve("http://item.jd.com/ok.html", 200, jdPage);
  Start();
  const DWORD notFound = Watch("http://item.jd.com/404.html", 5999.0);
  const DWORD serverError = Watch("http://item.jd.com/500.html", 5999.0);
  const DWORD gone = Watch("http://product.dangdang.com/404.html", 29.6);
  const DWORD busy = Watch("http://product.dangdang.com/503.html", 29.6);
  const DWORD movedToError = Watch("http://product.dangdang.com/moved.html", 29.6);
  const DWORD moved = Watch("http://product.dangdang.com/renamed.html", 29.6);
  const DWORD fine = Watch("http://item.jd.com/ok.html", 5999.0);

  EXPECT_EQ(Check(), (std::vector<DWORD>{moved, fine}));
  for (DWORD id : {notFound, serverError, gone, busy, movedToError}) EXPECT_DOUBLE_EQ(Listed(id), kListedPrice) << id;
  EXPECT_DOUBLE_EQ(Listed(moved), 1.0);
  EXPECT_DOUBLE_EQ(Listed(fine), 1.0);
}

// Price texts of nothing in JD's price row are no price and no drop; 0.01
// is a price; an item whose threshold is 0.0 is never reported.
TEST_F(ShopCheckTest, PricesOfNothingAreNoDrop) {
  struct Case {
    const char16_t* text;  // in the price span, after "￥"
    double base;
    bool drop;
  } cases[] = {
      {u".00", 100.0, false},  {u"0.00", 100.0, false}, {u"", 100.0, false},
      {u"0.004", 100.0, false}, {u"0.01", 100.0, true},  {u"0.01", 0.0, false},
  };
  const ShopPage jd = ShopPages()[1];
  int n = 0;
  std::vector<std::string> addresses;
  for (const Case& c : cases) {
    ShopPage page = jd;
    page.body = JdRow(u"1", c.text, u"");
    addresses.push_back("http://item.jd.com/" + std::to_string(++n) + ".html");
    Serve(addresses.back(), 200, PageBytes(page, Charset::kUtf8, MetaForm::kHttpEquiv));
  }
  Start();
  std::vector<DWORD> ids, expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ids.push_back(Watch(addresses[i], cases[i].base));
    if (cases[i].drop) expected.push_back(ids.back());
  }
  EXPECT_EQ(Check(), expected);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_DOUBLE_EQ(Listed(ids[i]), cases[i].drop ? 0.01 : kListedPrice) << Narrow(cases[i].text);
}

}  // namespace
