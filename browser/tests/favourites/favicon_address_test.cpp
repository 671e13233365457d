#include <gtest/gtest.h>

#include <string>

#include "favicon_address.h"

namespace {

TEST(FaviconAddressTest, FromPageAddresses) {
  const std::u16string taobaoHome = std::u16string(kTaobaoHomeAddress);
  ASSERT_EQ(taobaoHome.rfind(u"https://", 0), 0u) << "the taobao home site is fetched over https";
  struct Case {
    const char16_t* page;
    const char16_t* icon;  // empty: no request
  } cases[] = {
      {u"https://www.jd.com/list/phones?page=2&sort=price", u"https://www.jd.com/favicon.ico"},
      {u"http://127.0.0.1:8080/shop/page.html", u"http://127.0.0.1:8080/favicon.ico"},
      {u"http://shop.example:81", u"http://shop.example:81/favicon.ico"},
      {u"http://shop.example?x=1/2", u"http://shop.example/favicon.ico"},
      {u"http://shop.example#top", u"http://shop.example/favicon.ico"},
      {u"https://user:secret@shop.example/account", u"https://shop.example/favicon.ico"},
      {u"http://a@b@shop.example:90/", u"http://shop.example:90/favicon.ico"},
      {u"HTTPS://WWW.DANGDANG.COM/", u"https://WWW.DANGDANG.COM/favicon.ico"},
      {u"https://item.taobao.com/item.htm?id=1", u"https://www.taobao.com/favicon.ico"},
      {u"http://item.taobao.com/item.htm?id=1", u"https://www.taobao.com/favicon.ico"},
      {u"https://www.taobao.com/", u"https://www.taobao.com/favicon.ico"},
      {u"about:blank", u""},
      {u"file:///x/item.taobao.com", u""},
      {u"file:///home/user/page.html", u""},
      {u"data:text/html,<b>item.taobao.com</b>", u""},
      {u"javascript:alert(1)", u""},
      {u"ftp://shop.example/", u""},
      {u"http://", u""},
      {u"http:///path", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page, c.page + std::char_traits<char16_t>::length(c.page)));
    EXPECT_EQ(std::u16string(FaviconAddress(c.page).GetString()), c.icon);
  }
}

}  // namespace
