#pragma once
// The lowest price a product page can show. A price element that reads
// below it (".00", "0.00", "0.004") holds a placeholder that the shop's
// script has not filled in yet, not a price; taken as one it would be a
// drop below every threshold. Every reader of a page price (the strategies,
// the price check, the browser's offer) holds to it.
constexpr double kLowestPagePrice = 0.01;

// False also for NaN.
inline bool IsPagePrice(double price) { return price >= kLowestPagePrice; }
