/*
 * Builds the download result that signals an event. Construction makes the Gravik result and a
 * manual-reset event that starts unset, then tells the inner result to set that event. Every
 * IFAsyncResult call except the two notification setters goes straight to the inner result. Status
 * calls pass through the inner result's IResponseStatus when it has one.
 */
#include "event_result.h"

#include "framework/module_loader.h"
#include "win/events.h"
#include "win/handles.h"

CEventResult::~CEventResult() {
  // The Gravik result goes first: nothing can set the event after this.
  m_inner.Reset();
  // The event can be null when FinalConstruct failed after the inner result was already made.
  if (m_event) CloseHandle(m_event);
}

HRESULT CEventResult::FinalConstruct() {
  if (FAILED(CreateObject<IFAsyncResult>(u"Gravik.CFAsyncResult", m_inner.Put())) || !m_inner) return E_FAIL;
  m_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!m_event) return E_FAIL;
  return m_inner->SetNotifyEvent(m_event);
}

HRESULT CEventResult::SetNotifyWindow(HWND, UINT) { return E_NOTIMPL; }
HRESULT CEventResult::SetNotifyEvent(HANDLE) { return E_NOTIMPL; }
HRESULT CEventResult::GetUserData(int* out) { return m_inner->GetUserData(out); }
HRESULT CEventResult::SetUserData(int value) { return m_inner->SetUserData(value); }
HRESULT CEventResult::SetResult(int status, IUnknown* object) { return m_inner->SetResult(status, object); }
HRESULT CEventResult::GetResult(int* status, IUnknown** object) { return m_inner->GetResult(status, object); }

DWORD CEventResult::GetResponseStatus() {
  S_COM::ComPtr<IResponseStatus> inner;
  // An inner result without IResponseStatus reports 0 here, and SetResponseStatus then answers
  // E_NOTIMPL.
  if (FAILED(m_inner->QueryInterface(IID_IResponseStatus, inner.PutVoid())) || !inner) return 0;
  return inner->GetResponseStatus();
}

HRESULT CEventResult::SetResponseStatus(DWORD status) {
  S_COM::ComPtr<IResponseStatus> inner;
  if (FAILED(m_inner->QueryInterface(IID_IResponseStatus, inner.PutVoid())) || !inner) return E_NOTIMPL;
  return inner->SetResponseStatus(status);
}

HRESULT CreateEventResult(S_COM::ComPtr<IFAsyncResult>& result, HANDLE& event) {
  S_COM::ComPtr<IFAsyncResult> made;
  if (FAILED(S_COM::CSAggregateObject<CEventResult>::CreateInstance(nullptr, IID_IFAsyncResult, made.PutVoid())) ||
      !made)
    return E_FAIL;
  // The cast holds because the object made is a CEventResult. The event and result are written
  // only once creation has succeeded.
  event = static_cast<CEventResult*>(made.Get())->m_event;
  result = std::move(made);
  return S_OK;
}

bool ResponseSucceeded(IFAsyncResult* result) {
  S_COM::ComPtr<IResponseStatus> status;
  if (!result || FAILED(result->QueryInterface(IID_IResponseStatus, status.PutVoid())) || !status) return false;
  return IsSuccessStatus(status->GetResponseStatus());
}
