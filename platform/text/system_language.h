#pragma once
// The language the system speaks. Its interface is Simplified Chinese, so
// the web engine's own pages are too, and every request the layer makes
// (pages, the URL download, page icons) asks for it, whatever the
// desktop's locale.
namespace quorla {

// The web engine's locale.
inline constexpr char kSystemLanguage[] = "zh-CN";
// The Accept-Language header's value.
inline constexpr char kAcceptLanguage[] = "zh-CN,zh;q=0.9";

}  // namespace quorla
