// The rule grammar and the price-text rule.
#include "price_path.h"
#include "price_text.h"
#include "test_support.h"

namespace {

using shopping_test::Narrow;

// Prints each step as "[tag|id|className]" with nothing between steps, so an empty step list
// prints as "" and a div step with class price prints as "[div||price]".
std::string Describe(const std::vector<PathStep>& steps) {
  std::string out;
  for (const PathStep& s : steps) out += "[" + Narrow(s.tag) + "|" + Narrow(s.id) + "|" + Narrow(s.className) + "]";
  return out;
}

// The table shows the grammar: steps are split on runs of '$', keys are trimmed and matched in any
// case, values keep their case and inner spaces, and a value ends at the first '='. Only the first
// tag counts, and unknown keys are ignored. A true result with no steps means the rule was read
// but some step had no tag.
TEST(PricePath, Grammar) {
  struct Case {
    const char16_t* rule;
    bool result;
    const char* steps;
  } cases[] = {
      {u"$$tag=div,class_name=price$$tag=strong$$", true, "[div||price][strong||]"},
      {u"tag=div$tag=span", true, "[div||][span||]"},
      {u"$$$$tag=div$$$$", true, "[div||]"},
      {u"  TAG = Div ,  Class_Name = Price Big ,, ID= J_Price  ", true, "[Div|J_Price|Price Big]"},
      {u"tag=span,id=", true, "[span||]"},
      {u"tag=div,tag=span", true, "[div||]"},
      {u"tag=a,href=x=y,other", true, "[a||]"},
      {u"tag=input,id=a=b", true, "[input|a=b|]"},
      {u"id=price", true, ""},                 // a step without tag spoils the rule
      {u"tag=div$$id=x$$tag=span", true, ""},  // so does any later one
      {u"tag=", true, ""},
      {u"  ,, ", true, ""},
      {u"", false, ""},
      {u"$$$$", false, ""},
  };
  for (const Case& c : cases) {
    // Each case starts with a stale step, so an expected "" shows that SplitPricePath empties the
    // output. This holds both when it returns false and when a step without a tag spoils the rule.
    std::vector<PathStep> steps{PathStep{u"stale", u"", u""}};
    EXPECT_EQ(SplitPricePath(c.rule, steps), c.result) << Narrow(c.rule);
    EXPECT_EQ(Describe(steps), c.steps) << Narrow(c.rule);
  }
  std::vector<PathStep> steps;
  // A null rule fails just as an empty one does.
  EXPECT_FALSE(SplitPricePath(nullptr, steps));
  PathStep step;
  EXPECT_FALSE(ParsePathStep(u"", step));
  // A step must name a tag; a class alone is rejected.
  EXPECT_FALSE(ParsePathStep(u"class_name=x", step));
}

// Commas inside a number are dropped, a leading minus is skipped ("-5" gives 5), and only the
// first run is read. In "12.00 - 15.00" the space ends the first number, so the result is 12.
TEST(PriceText, FirstNumberOfTheText) {
  struct Case {
    const char16_t* text;
    bool found;
    double price;
  } cases[] = {
      {u"¥1,299.00", true, 1299.0},
      {u"￥ 5999.00", true, 5999.0},
      {u"1,299,000", true, 1299000.0},
      {u"12.00 - 15.00", true, 12.0},  // the first of two numbers
      {u"12.00-15.00", true, 12.0},
      {u"12.0015.00", true, 12.0015},  // one run reads as the runtime reads it
      {u"-5", true, 5.0},
      {u"价格：  88.5元", true, 88.5},
      {u".5", true, 0.5},
      {u"99.", true, 99.0},
      {u"1.2.3", true, 1.2},
      {u"..5", true, 0.0},
      {u"... ¥20", true, 20.0},  // a run of points alone is no number
      {u"...", false, 0.0},
      {u"暂无报价", false, 0.0},
      {u"", false, 0.0},
      {u"¥,", false, 0.0},
      {u"1, 2", true, 1.0},
      {u"１２３", false, 0.0},  // full-width digits are not price characters
  };
  for (const Case& c : cases) {
    // The price starts at -7 so a case that finds nothing can prove the price was left unwritten.
    double price = -7.0;
    EXPECT_EQ(ParsePriceText(c.text, &price), c.found) << Narrow(c.text);
    EXPECT_DOUBLE_EQ(price, c.found ? c.price : -7.0) << Narrow(c.text);
  }
  // A null out pointer gives false even for text that holds a number.
  EXPECT_FALSE(ParsePriceText(u"12", nullptr));
}

// Leading spaces, tabs, no-break spaces, ideographic spaces and newlines are skipped, and the shop
// sign is optional. Here a comma ends the number ("¥1,299.00" gives 1) and a minus is kept, unlike
// ParsePriceText.
TEST(PriceText, ThePriceAfterTheShopsSign) {
  struct Case {
    const char16_t* text;
    bool found;
    double price;
  } cases[] = {
      {u"¥38.00", true, 38.0},
      {u"￥ 38.00", true, 38.0},
      {u" \t\u00A0\u3000¥\n5", true, 5.0},
      {u"¥57.80-252.00", true, 57.8},
      {u"12.00 - 15.00", true, 12.0},
      {u"¥-5", true, -5.0},  // as the runtime reads it; no page price
      {u"¥1,299.00", true, 1.0},
      {u"¥", false, 0.0},
      {u"", false, 0.0},
      {u"$8.99", false, 0.0},
      {u"价 38", false, 0.0},
  };
  for (const Case& c : cases) {
    double price = -7.0;
    EXPECT_EQ(ReadPriceAfterSign(c.text, &price), c.found) << Narrow(c.text);
    EXPECT_DOUBLE_EQ(price, c.found ? c.price : -7.0) << Narrow(c.text);
  }
  // Unlike ParsePriceText, a null out pointer still returns true here.
  EXPECT_TRUE(ReadPriceAfterSign(u"1", nullptr));
}

}  // namespace
