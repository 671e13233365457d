#include "address_edit.h"

BEGIN_MESSAGE_MAP(CAddressEdit, CHintEdit)
  ON_WM_LBUTTONDOWN()
  ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChangeReflect)
END_MESSAGE_MAP()

// The default handling focuses the box and places the caret at the click;
// the selection of everything comes after it, so the caret does not undo it.
void CAddressEdit::OnLButtonDown(UINT, CPoint) {
  const bool hadFocus = ::GetFocus() == m_hWnd;
  Default();
  if (hadFocus && !selectOnClick_) return;
  selectOnClick_ = false;
  SetSel(0, -1);
  SendMessage(EM_SCROLLCARET);
  showsHint_ = FALSE;
}

// Any change, the user's typing included, makes the text no longer new;
// an owner that writes an address asks for the selection again after it.
// The parent hears of the change too.
BOOL CAddressEdit::OnChangeReflect() {
  selectOnClick_ = false;
  return FALSE;
}
