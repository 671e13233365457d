// Modal and modeless dialogs, and ending them.
#include <memory>

#include "dialog_create.h"
#include "modal_loop.h"
#include "win/input.h"
#include "win/last_error.h"
#include "win/window_objects.h"
#include "win/window_state.h"
#include "win/window_styles.h"

namespace quorla {
namespace {

// Owners are top-level windows: a child given as owner stands for its
// top-level ancestor.
HWND TopLevelOwner(HWND owner) {
  // Climbs while the style has WS_CHILD; a child with no parent stops the climb and is itself
  // returned.
  while (owner && (static_cast<DWORD>(GetWindowLongPtrW(owner, GWL_STYLE)) & WS_CHILD)) {
    HWND parent = GetParent(owner);
    if (!parent) break;
    owner = parent;
  }
  return owner;
}

}  // namespace

// The focus is recorded before the owner is disabled. The disabled flag is set only when this call
// disabled the owner, so an owner that was already disabled stays disabled afterwards.
ModalOwner TakeModalOwner(HWND owner) {
  ModalOwner taken;
  taken.owner = owner;
  taken.focus = GetFocus();
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    taken.disabled = true;
  }
  return taken;
}

void GiveBackModalOwner(const ModalOwner& taken, HWND dialog) {
  const HWND owner = taken.owner;
  // An owner destroyed while the dialog ran gets nothing back.
  if (!owner || !IsWindow(owner)) return;
  if (taken.disabled) EnableWindow(owner, TRUE);
  const HWND active = GetActiveWindow();
  // Activation is left alone if some third window became active, or if the owner is hidden or
  // still disabled.
  if ((active && active != dialog && active != owner) || !IsWindowVisible(owner) || !IsWindowEnabled(owner)) return;
  if (active != owner) SetActiveWindow(owner);
  const HWND focus = taken.focus;
  // The old focus comes back only if it still lies within the owner and can take input.
  if (focus && IsWindow(focus) && (focus == owner || IsChild(owner, focus)) && IsWindowVisible(focus) &&
      IsWindowEnabled(focus))
    SetFocus(focus);
}

}  // namespace quorla

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  // The handle is checked as given; only then is it replaced by its top-level ancestor.
  owner = quorla::TopLevelOwner(owner);
  auto state = std::make_shared<quorla::DialogState>();
  state->modal = true;
  const quorla::ModalOwner taken = quorla::TakeModalOwner(owner);
  HWND dialog =
      quorla::CreateDialogFromTemplate(instance, dialogTemplate, owner, procedure, initParam, state, nullptr);
  if (!dialog) {
    quorla::GiveBackModalOwner(taken, nullptr);
    // Creation failed. If the dialog procedure called EndDialog during creation, its result is
    // returned; otherwise -1.
    return state->ended ? state->result : -1;
  }

  quorla::ModalLoopSteps steps;
  // Ends on EndDialog's flag, or when the dialog was destroyed some other way.
  steps.ended = [&] { return state->ended || !IsWindow(dialog); };
  steps.idle = [&] {
    // The dialog is shown once the queue goes idle, if it is not visible by then; returning false
    // reports no idle work done.
    if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    return false;
  };
  // IsDialogMessageW takes the dialog's keyboard navigation; the messages it takes are not
  // dispatched again.
  steps.filter = [&](MSG& msg) { return IsDialogMessageW(dialog, &msg) != FALSE; };
  quorla::RunModalLoop(steps);

  // The owner comes back before the dialog goes, so it takes the activation
  // and the keyboard.
  quorla::GiveBackModalOwner(taken, dialog);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return state->result;
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto state = std::make_shared<quorla::DialogState>();
  bool visible = false;
  HWND dialog =
      quorla::CreateDialogFromTemplate(instance, dialogTemplate, owner, procedure, initParam, state, &visible);
  // A modeless dialog disables no owner and keeps the owner as given; it shows only if creation
  // reported it should.
  if (dialog && visible) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto state = quorla::DialogStateOf(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->result = result;
  // Only records the result; DialogBoxIndirectParamW destroys the dialog once its loop sees the
  // flag.
  state->ended = true;
  // The loop may be waiting inside a message sent to the dialog's thread.
  quorla::WakeModalLoop();
  return TRUE;
}
