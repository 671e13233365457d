/*
 * Runs modal dialogs on a message loop of its own. DoModal finds a template, either given in
 * memory by InitModalIndirect or loaded from the resources by identifier. It creates the window
 * while a CreationOffer of this object is alive, then pumps messages until EndDialog sets ended_.
 * Key and mouse messages for the dialog or its items go through PreTranslateMessage to
 * IsDialogMessageW, which turns Enter and Esc into IDOK and IDCANCEL commands that the message map
 * routes to OnOK and OnCancel. The owner taken by TakeModalOwner before creation is given back
 * before the window is destroyed.
 */
#include "afx/dialog.h"

#include <algorithm>

#include "afx/win_app.h"
#include "thread_windows.h"
#include "win/resources.h"
#include "win/system_metrics.h"

namespace {

// The dialogs' procedure: every message has been through the object's map
// before it gets here, so nothing is left for it to do.
INT_PTR DialogProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Climbs parents while the window has WS_CHILD, stopping at the first window without it or at a
// child with no parent; a null handle comes back null. The modal owner is therefore a top-level
// window even when the parent given is a control.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)) & WS_CHILD)) {
    HWND parent = ::GetParent(hwnd);
    if (!parent) break;
    hwnd = parent;
  }
  return hwnd;
}

// Centres the dialog over its owner (over the work area without one), kept
// within the work area.
void CentreOver(HWND dialog, HWND owner) {
  // Filled by SPI_GETWORKAREA; if that call fails it stays empty, and the clamping below is then
  // skipped.
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT over = work;
  // A hidden or minimised owner has no useful rectangle, so the dialog centres on the work area
  // instead.
  if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &over);
  RECT rect{};
  ::GetWindowRect(dialog, &rect);
  const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  // Example: a 342 x 232 dialog over a 400 x 300 owner at (50, 50) gives x = 250 - 171 = 79 and y
  // = 200 - 116 = 84.
  LONG x = (over.left + over.right) / 2 - width / 2;
  LONG y = (over.top + over.bottom) / 2 - height / 2;
  // min before max: a dialog wider or taller than the work area ends with its left or top edge at
  // the work area's edge.
  if (work.right > work.left) {
    x = std::max(work.left, std::min(x, work.right - width));
    y = std::max(work.top, std::min(y, work.bottom - height));
  }
  ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Binds the control only once. A control already attached is left alone, so the saving exchange
// from OnOK does not subclass it again. With no dialog window, nothing is bound.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
  if (!exchange || !exchange->m_pDlgWnd || control.m_hWnd) return;
  control.SubclassWindow(::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id));
}

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

// Stores only the pointer, so the template must outlive DoModal. Clearing templateId_ makes the
// in-memory template the dialog's only source; a null template is refused and the previous
// settings are kept.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent) {
  if (!dialogTemplate) return FALSE;
  template_ = dialogTemplate;
  templateId_ = 0;
  parent_ = parent;
  return TRUE;
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, OnInitDialogMessage)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

LPCDLGTEMPLATEW CDialog::FindTemplate() const {
  if (template_) return template_;
  if (!templateId_) return nullptr;
  HINSTANCE instance = AfxGetResourceHandle();
  // The identifier is cut to 16 bits to fit MAKEINTRESOURCEW, so identifiers above 0xFFFF name a
  // different resource.
  HRSRC resource = ::FindResourceW(instance, MAKEINTRESOURCEW(static_cast<WORD>(templateId_)), RT_DIALOG);
  if (!resource) return nullptr;
  return static_cast<LPCDLGTEMPLATEW>(::LockResource(::LoadResource(instance, resource)));
}

INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATEW dialogTemplate = FindTemplate();
  // -1 means no template was found or this object already has a window; nothing has been created
  // or disabled yet.
  if (!dialogTemplate || m_hWnd) return -1;
  CWnd* ownerObject = parent_ ? parent_ : AfxGetMainWnd();
  HWND owner = TopLevelOf(ownerObject ? ownerObject->m_hWnd : nullptr);
  owner_ = owner;
  const quorla::ModalOwner taken = quorla::TakeModalOwner(owner);
  // Reset on each run so an earlier EndDialog does not stop this loop at once. result_ stays -1
  // when the loop ends without EndDialog, for example on WM_QUIT.
  ended_ = false;
  result_ = -1;
  HWND dialog;
  {
    quorla::afx::CreationOffer offer(this);
    // Modeless creation, so that the loop below, not the system's, drives the dialog; the
    // template's visibility is left to that loop.
    dialog = ::CreateDialogIndirectParamW(AfxGetInstanceHandle(), dialogTemplate, owner, &DialogProcedure, 0);
  }
  bool shown = false;
  while (dialog && !ended_ && m_hWnd) {
    MSG msg;
    // The dialog is shown the first time the queue is empty. By then WM_INITDIALOG and whatever it
    // posted have been handled, so the window appears already placed and filled.
    if (!shown && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      ShowWindow(SW_SHOWNORMAL);
      shown = true;
      continue;
    }
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // WM_QUIT ends the loop and is posted again with its exit code, so the enclosing loop quits
    // too.
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) continue;
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // The owner comes back before the dialog goes, so it takes the activation
  // and the keyboard.
  quorla::GiveBackModalOwner(taken, m_hWnd);
  // The window may already be gone if it was destroyed during the loop; destroying it here also
  // unbinds the controls subclassed by DDX_Control.
  if (m_hWnd) DestroyWindow();
  return result_;
}

// The result is recorded before the window check, so the loop condition ends DoModal with this
// value even when there is no window.
void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (!m_hWnd) return;
  ::EndDialog(m_hWnd, result);
  // Wakes the loop should it be waiting (EndDialog called from a message
  // sent by another thread).
  ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) {
  // The rectangle is taken before and after OnInitDialog. Only a top-level dialog that the
  // override neither moved nor resized is centred over owner_.
  RECT before{};
  ::GetWindowRect(m_hWnd, &before);
  const BOOL result = OnInitDialog();
  // A dialog its initialisation left where the template put it opens over
  // its owner.
  RECT after{};
  if (m_hWnd && ::GetWindowRect(m_hWnd, &after) && ::EqualRect(&before, &after) && !(GetStyle() & WS_CHILD))
    CentreOver(m_hWnd, owner_);
  return result;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// Only key and mouse messages aimed at the dialog or one of its descendants reach
// IsDialogMessageW; messages for other windows, the owner among them, pass on untouched.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd || !msg->hwnd) return FALSE;
  const bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
  const bool mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
  if (!key && !mouse) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  return ::IsDialogMessageW(m_hWnd, msg);
}

// Has no validation step, so it always returns TRUE and OnOK always goes on to end with IDOK.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  DoDataExchange(&exchange);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }

UINT CDialog::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

void CDialog::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }

// Saves before ending, so the controls are read while the window still exists.
void CDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
