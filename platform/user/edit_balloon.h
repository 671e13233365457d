#pragma once
// The balloon an "Edit" control shows when it refuses a typed character
// (win/edit.h, ES_NUMBER): a rounded box with the error sign, a bold title
// and a line of text, its tail pointing at the caret from below it (from
// above when the work area has no room below). A top-level window of the
// layer's own, owned by the edit's top-level window, above the others; it
// never takes the activation, the focus or the pointer. It hides by itself
// after kEditBalloonTimeoutMs; the edit hides it sooner.
//
// The edit's thread only. The edit owns its balloon and destroys it with
// itself.
#include <string>

#include "win/geometry.h"
#include "win/types.h"

namespace quorla {

// As long as a tip stays by default: ten double-click times.
constexpr UINT kEditBalloonTimeoutMs = 5000;

// Shows the balloon (made on the first call; null when it cannot be made)
// with its tail's tip at caretBottom, or at caretTop when it goes above;
// each call starts its time again. Returns the balloon window.
HWND ShowEditBalloon(HWND balloon, HWND edit, POINT caretTop, POINT caretBottom, const std::u16string& title,
                     const std::u16string& text);
void HideEditBalloon(HWND balloon);
// The texts the balloon shows (or showed last); false for no balloon.
bool EditBalloonTexts(HWND balloon, std::u16string* title, std::u16string* text);

// For the layer's tests: whether edit shows its balloon now, the window
// and its texts.
WINAPI_EXPORT bool ShownEditBalloon(HWND edit, HWND* balloon, std::u16string* title, std::u16string* text);

}  // namespace quorla
