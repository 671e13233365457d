/*
 * Reads a price by following a site's rules. Each rule is split into path steps. Starting at the
 * document's root element, every step picks the first element within the current one whose tag
 * matches, and whose id and class also match when the step gives them, all without regard to case.
 * The element the last step reaches must hold a page price. Rules are tried in order, and the
 * first one that yields a price wins.
 */
#include "parse_strategy_template.h"

#include "element_helpers.h"
#include "price_text.h"
#include "shopping/page_price.h"
#include "win/strings.h"

using S_COM::ComPtr;

HRESULT CParseStrategyTemplate::Parse(IHTMLDocument2* document, ReducePriceItem* item,
                                      const std::vector<std::u16string>* rules) {
  if (!document || !item || !rules || rules->empty()) return E_FAIL;
  for (const std::u16string& rule : *rules) {
    // Only a rule that succeeds writes item, so failed rules leave the record as it was.
    if (SUCCEEDED(EvaluatePricePath(rule, document, item))) return S_OK;
  }
  return E_FAIL;
}

HRESULT EvaluatePricePath(const std::u16string& rule, IHTMLDocument2* document, ReducePriceItem* item) {
  std::vector<PathStep> steps;
  if (!SplitPricePath(rule.c_str(), steps) || steps.empty()) return E_FAIL;
  ComPtr<IHTMLDocument3> document3 = QueryDocument3(document);
  if (!document3) return E_FAIL;
  ComPtr<IHTMLElement> scope;
  if (FAILED(document3->get_documentElement(scope.Put())) || !scope) return E_FAIL;
  for (const PathStep& step : steps) {
    ComPtr<IHTMLElement> found;
    if (!FindStepElement(scope.Get(), step, found)) return E_FAIL;
    scope = found;
  }
  // An element that reads below the lowest price holds a placeholder: the
  // rule fails and the next one is tried.
  double price = 0.0;
  if (!ParsePriceText(GetElementText(scope.Get()), &price) || !IsPagePrice(price)) return E_FAIL;
  item->CurrentPrice = price;
  return S_OK;
}

bool FindStepElement(IHTMLElement* scope, const PathStep& step, ComPtr<IHTMLElement>& found) {
  ComPtr<IHTMLElementCollection> all = GetAllElements(scope);
  if (!all) return false;
  LONG length = 0;
  if (FAILED(all->get_length(&length))) return false;
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IHTMLElement> element = CollectionElement(all.Get(), i);
    if (!element) continue;
    if (StrCmpIW(GetElementTagName(element.Get()).c_str(), step.tag.c_str()) != 0) continue;
    // An empty id or class in a step accepts any element. Otherwise the whole string is compared,
    // so a class step of "price" does not match an element whose class is "price big".
    if (!step.id.empty() && StrCmpIW(GetElementId(element.Get()).c_str(), step.id.c_str()) != 0) continue;
    if (!step.className.empty() &&
        StrCmpIW(GetElementClassName(element.Get()).c_str(), step.className.c_str()) != 0)
      continue;
    found = element;
    return true;
  }
  return false;
}
