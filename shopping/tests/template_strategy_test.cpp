// The rule-driven strategy against page documents: element search and rules.
#include "element_helpers.h"
#include "parse_strategy_template.h"
#include "test_support.h"

namespace {

using namespace shopping_test;
using S_COM::ComPtr;

// Every element sits where a rule could pick the wrong one. The first div, of class "price big",
// holds 1.00. The second div's class PRICE differs only in case, and its strong (1,299.00) follows
// a span holding "x". The quote span holds text without a digit. The span of class c holds 45.60.
const char16_t kPage[] =
    u"<html><head><title>t</title></head><body>"
    u"<div class='price big'><strong>1.00</strong></div>"
    u"<div class='PRICE'><span>x</span><strong>¥1,299.00</strong></div>"
    u"<div class='price'><strong>3.00</strong></div>"
    u"<span id='Quote'>暂无报价</span>"
    u"<span id='Other' class='c'>45.60</span>"
    u"</body></html>";

struct RuleCase {
  std::vector<std::u16string> rules;
  HRESULT hr;
  double price;
};

// Rules are tried in order, and the first that yields a price wins. Tag, id and class are compared
// ignoring case, but the class must match the whole value. So class_name=price skips "price big"
// and takes the PRICE div, giving 1299. A rule without a tag finds nothing. The root html does not
// match its own step. Blank or missing rules fail.
TEST(TemplateStrategy, RulesInOrderFirstSuccessWins) {
  auto document = LoadDocument(kPage);
  const RuleCase cases[] = {
      {{u"$$tag=div,class_name=price$$tag=strong$$"}, S_OK, 1299.0},
      {{u"$$tag=div$$tag=strong$$"}, S_OK, 1.0},
      {{u"$$tag=p$$", u"$$tag=span,id=other$$"}, S_OK, 45.6},
      {{u"$$tag=span,id=quote$$", u"$$tag=span,class_name=C$$"}, S_OK, 45.6},  // no digit: next rule
      {{u"$$tag=SPAN$$"}, E_FAIL, 0.0},  // the first span holds "x"
      {{u"$$tag=html$$tag=div$$"}, E_FAIL, 0.0},  // the root is not inside itself
      {{u"$$tag=body$$tag=strong$$"}, S_OK, 1.0},
      {{u"$$id=other$$"}, E_FAIL, 0.0},
      {{u"", u"  "}, E_FAIL, 0.0},
      {{}, E_FAIL, 0.0},
  };
  CParseStrategyTemplate strategy;
  for (const RuleCase& c : cases) {
    ReducePriceItem item = MakeItem(u"http://x.com/");
    // The starting value of -1 shows whether a failed parse wrote anything.
    item.CurrentPrice = -1.0;
    item.BasePrice = 7.0;
    EXPECT_EQ(strategy.Parse(document.Get(), &item, &c.rules), c.hr) << (c.rules.empty() ? "" : Narrow(c.rules[0]));
    EXPECT_DOUBLE_EQ(item.CurrentPrice, c.hr == S_OK ? c.price : -1.0);
    EXPECT_EQ(item.BasePrice, 7.0);  // nothing else is touched
  }
  ReducePriceItem item = MakeItem(u"");
  std::vector<std::u16string> rules{u"$$tag=div$$"};
  // Unlike the strategy that needs no rules, this one returns E_FAIL when any argument is null:
  // the document, the record or the rule list.
  EXPECT_EQ(strategy.Parse(nullptr, &item, &rules), E_FAIL);
  EXPECT_EQ(strategy.Parse(document.Get(), nullptr, &rules), E_FAIL);
  EXPECT_EQ(strategy.Parse(document.Get(), &item, nullptr), E_FAIL);
}

// An element that reads below the lowest price holds a placeholder: its
// rule fails and the next rule is tried; 0.01 is a price.
TEST(TemplateStrategy, PricesOfNothingPassToTheNextRule) {
  // The first rule reads the span that may hold a placeholder; the second reads a fallback strong
  // holding ￥1399.00. A placeholder fails the first rule. With the fallback present the result is
  // 1399. Without it the parse fails and the price stays -1.
  const std::vector<std::u16string> rules{u"$$tag=span,class_name=p-price$$", u"$$tag=strong,id=jd-price$$"};
  struct Case {
    const char16_t* text;
    bool priced;
  } cases[] = {
      {u".00", false}, {u"0.00", false}, {u"￥", false}, {u"0.004", false}, {u"￥0", false}, {u"0.01", true},
  };
  CParseStrategyTemplate strategy;
  for (const Case& c : cases) {
    for (const bool fallback : {false, true}) {
      auto document = LoadDocument(u"<span class='p-price'>" + std::u16string(c.text) + u"</span>" +
                                   (fallback ? u"<strong id='jd-price'>￥1399.00</strong>" : u""));
      ReducePriceItem item = MakeItem(u"http://x.com/", -1.0);
      const HRESULT hr = strategy.Parse(document.Get(), &item, &rules);
      SCOPED_TRACE(Narrow(c.text) + (fallback ? " with a second rule" : ""));
      if (c.priced) {
        EXPECT_EQ(hr, S_OK);
        EXPECT_DOUBLE_EQ(item.CurrentPrice, 0.01);
      } else if (fallback) {
        EXPECT_EQ(hr, S_OK);
        EXPECT_DOUBLE_EQ(item.CurrentPrice, 1399.0);
      } else {
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_DOUBLE_EQ(item.CurrentPrice, -1.0);
      }
    }
  }
}

// FindStepElement returns the first descendant that matches every non-empty field of the step:
// tag, id and class. Each is compared ignoring case, and the class against the whole attribute, so
// "big" does not match "price big". The text of the second div joins its children, giving
// x¥1,299.00.
TEST(TemplateStrategy, StepSearchMatchesWholeValuesIgnoringCaseAndNullElementsGiveNothing) {
  auto document = LoadDocument(kPage);
  auto document3 = QueryDocument3(document.Get());
  ComPtr<IHTMLElement> root;
  ASSERT_EQ(document3->get_documentElement(root.Put()), S_OK);
  struct Case {
    PathStep step;
    bool found;
    const char16_t* text;
  } cases[] = {
      {{u"div", u"", u"price"}, true, u"x¥1,299.00"},
      {{u"DIV", u"", u"price big"}, true, u"1.00"},
      {{u"div", u"", u"big"}, false, nullptr},
      {{u"span", u"QUOTE", u""}, true, u"暂无报价"},
      {{u"span", u"quote", u"c"}, false, nullptr},
      {{u"strong", u"", u""}, true, u"1.00"},
      {{u"table", u"", u""}, false, nullptr},
  };
  for (const Case& c : cases) {
    ComPtr<IHTMLElement> found;
    EXPECT_EQ(FindStepElement(root.Get(), c.step, found), c.found) << Narrow(c.step.tag);
    if (c.found) {
      EXPECT_EQ(GetElementText(found.Get()), c.text);
    }
  }
  ComPtr<IHTMLElement> found;
  // A null root element, a null element or a null document gives false or an empty string, not an
  // error.
  EXPECT_FALSE(FindStepElement(nullptr, PathStep{u"div", u"", u""}, found));
  EXPECT_EQ(GetElementText(nullptr), u"");
  EXPECT_EQ(GetElementId(nullptr), u"");
  EXPECT_EQ(GetElementTagName(nullptr), u"");
  EXPECT_EQ(GetElementClassName(nullptr), u"");
  EXPECT_FALSE(QueryDocument3(nullptr));
}

}  // namespace
