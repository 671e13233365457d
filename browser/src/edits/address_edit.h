#pragma once
// CAddressEdit: the address box of the main window, in 18-pixel Arial. Its
// hint stays empty; the first click into it selects the whole address, so
// typing replaces it. So does the first click after the owner showed
// another address (a navigation, another tab), even while the box kept the
// focus, unless the user has typed since.
#include "hint_edit.h"

class CAddressEdit : public CHintEdit {
 public:
  CAddressEdit() : CHintEdit(u"Arial", 18) {}

  // The address shown is new to the user: the next click selects it whole.
  void SelectAllOnNextClick() { selectOnClick_ = true; }
  bool SelectsAllOnNextClick() const { return selectOnClick_; }

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg BOOL OnChangeReflect();
  DECLARE_MESSAGE_MAP()

 private:
  bool selectOnClick_ = false;
};
