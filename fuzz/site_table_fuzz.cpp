// The site-table reader over arbitrary XML, then lookups in what it read;
// and the nesting guard against TinyXML on the same bytes.
#include <cstdint>
#include <string>

#include "page_parser.h"
#include "site_table.h"
#include "xml_nesting_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string xml(reinterpret_cast<const char*>(data), size);
  xml_fuzz::CheckGuardCountsEveryLevel(xml, XmlBytes::kUtf8);
  SiteTable table;
  table.LoadText(xml);
  PageParser parser(std::move(table));
  for (const char16_t* url : {u"http://item.jd.com/1.html", u"https://a.b.com.cn/x", u"http://localhost/", u"x"}) {
    parser.Sites().FindSiteForUrl(url);
    ReducePriceItem item;
    InitReducePriceItem(&item);
    FillSiteName(parser, url, &item);
    if (item.SiteName[49] != 0) __builtin_trap();
  }
  return 0;
}
