// The local shop of the tray program's measurements: serves the product
// pages of a rule-driven shop (bench/check_prices_sites.xml names it
// "rules.localhost") on 127.0.0.1, one page of about 50 KB per item at
// /item?n=<number>, all priced 6999.00, so a check finds no drop and shows
// no notice. With --write-list FOLDER it first writes a watch list of the
// items, each with a base price of 6500.00, into FOLDER/vxbrowser/ (FOLDER
// is the XDG_CONFIG_HOME the tray program is started with).
//   bench_local_shop ITEMS [--write-list FOLDER]
// Prints the port on the first line, then serves until its input closes.
#include <stdlib.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "deployed_modules.h"
#include "http_test_server.h"
#include "product_page.h"
#include "shopping/reduce_price_mgr.h"
#include "win/text_encoding.h"

namespace {

constexpr std::size_t kPageUnits = 25 * 1024;  // about 50 KB of UTF-8

std::string Utf8(const std::u16string& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

bool WriteWatchList(const std::string& folder, int items, int port) {
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  auto manager = MakeDeployed<IReducePriceMgr>("Vendrix.dll", u"CReducePriceMgr");
  if (!manager) return false;
  for (int i = 0; i < items; ++i) {
    ReducePriceItem item;
    InitReducePriceItem(&item);
    std::string url = "http://rules.localhost:" + std::to_string(port) + "/item?n=" + std::to_string(i);
    std::u16string wide(url.begin(), url.end());
    wide.copy(item.Url, wide.size());
    std::u16string title = u"商品 " + std::u16string(wide.end() - 3, wide.end());
    title.copy(item.Title, title.size());
    item.BasePrice = 6500.0;
    item.CurrentPrice = item.PreviousPrice = 6999.0;
    manager->AddItem(&item);
  }
  return SUCCEEDED(manager->Save());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ITEMS [--write-list FOLDER]\n", argv[0]);
    return 2;
  }
  const int items = std::atoi(argv[1]);
  static const std::string page = Utf8(BuildProductPage(kPageUnits));
  quorla::testing::HttpTestServer server;
  server.Route("/item", [](const quorla::testing::HttpRequest&, quorla::testing::HttpResponder& out) {
    out.Respond(200, page);
  });
  if (!server.Start()) return 1;
  if (argc >= 4 && std::string(argv[2]) == "--write-list" && !WriteWatchList(argv[3], items, server.Port())) {
    std::fprintf(stderr, "the watch list could not be written\n");
    return 1;
  }
  std::printf("%d\n", server.Port());
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  server.Stop();
  return 0;
}
