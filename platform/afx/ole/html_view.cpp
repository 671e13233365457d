// CHtmlView: the control in the view's window, its operations, and its
// events handed to the view's handlers.
#include "afx/html_view.h"

#include <utility>

#include "win/connection_points.h"

namespace {

// Owns a BSTR for the length of a call.
class Bstr {
 public:
  // Allocates a copy of text so that it can be passed where the control wants a BSTR. A null text
  // stays null rather than becoming an empty BSTR, so callers can tell "not given" apart from
  // "empty".
  explicit Bstr(LPCWSTR text) : text_(text ? ::SysAllocString(text) : nullptr) {}
  // Frees the copy when the call that used it returns. SysFreeString accepts a null BSTR, so a
  // Bstr made from null needs no check.
  ~Bstr() { ::SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// The length comes from SysStringLen, not from a terminator, so characters after an embedded null
// are kept. A null BSTR gives an empty string.
CString TextOf(BSTR text) { return text ? CString(text, static_cast<int>(::SysStringLen(text))) : CString(); }

// Only a VT_BSTR value carries text. A null pointer, VT_EMPTY or any other type gives an empty
// string.
CString TextOf(const VARIANT* value) {
  if (!value || value->vt != VT_BSTR) return CString();
  return TextOf(value->bstrVal);
}

// Reads the event's flags whatever integer type the control used. Types not listed here, and a
// null value, give 0.
DWORD NumberOf(const VARIANT* value) {
  if (!value) return 0;
  switch (value->vt) {
    case VT_I4:
    case VT_INT:
      return static_cast<DWORD>(value->lVal);
    case VT_UI4:
    case VT_UINT:
      return value->ulVal;
    case VT_I2:
      // A 16-bit value is sign-extended, so an iVal of -1 becomes 0xFFFFFFFF.
      return static_cast<DWORD>(value->iVal);
    default:
      return 0;
  }
}

}  // namespace

// The window's side of the control: the host's flags come from the view.
class CHtmlView::Container final : public COleControlContainer {
 public:
  explicit Container(CHtmlView* view) : COleControlContainer(view) {}
  // m_pWnd is the view given to the constructor, so the host's flags are decided by the view's
  // virtual OnGetHostInfo, which a derived view may override.
  HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override {
    return static_cast<CHtmlView*>(m_pWnd)->OnGetHostInfo(info);
  }
};

// The sink advised to the control. It outlives the view when a handler
// deletes the view: the view forgets it first, and then it passes nothing on.
class CHtmlView::Events final : public DWebBrowserEvents2 {
 public:
  explicit Events(CHtmlView* view) : view_(view) {}
  // Called by LetBrowserGo before the sink is unadvised. From then on, every event method below
  // returns without touching the view.
  void Forget() { view_ = nullptr; }

  // Answers only IUnknown, IDispatch and DWebBrowserEvents2. Each of them is this one object, with
  // one reference added for the caller.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != DIID_DWebBrowserEvents2) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *out = static_cast<DWebBrowserEvents2*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  // The sink deletes itself when the last reference goes. That is the view's own reference,
  // released in LetBrowserGo, or the control's reference, released on Unadvise, whichever comes
  // later.
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

  void STDMETHODCALLTYPE BeforeNavigate2(IDispatch* dispatch, VARIANT* url, VARIANT* flags, VARIANT* targetFrameName,
                                         VARIANT* postData, VARIANT* headers, VARIANT_BOOL* cancel) override {
    if (!view_) return;
    // Converts the control's VARIANT_BOOL to a BOOL for the handler and back afterwards. For
    // example, VARIANT_FALSE comes in as FALSE, a handler that sets TRUE makes it VARIANT_TRUE,
    // and a null cancel is never written.
    BOOL cancelled = cancel && *cancel ? TRUE : FALSE;
    // The strings are locals of this call, not members of the view. They stay valid even if the
    // handler deletes the view, and after the handler returns only cancel and these locals are
    // used.
    const CString address = TextOf(url);
    const CString target = TextOf(targetFrameName);
    const CString extraHeaders = TextOf(headers);
    view_->OnBeforeNavigate2(dispatch, address, NumberOf(flags), target, postData, extraHeaders, &cancelled);
    if (cancel) *cancel = cancelled ? VARIANT_TRUE : VARIANT_FALSE;
  }
  void STDMETHODCALLTYPE NavigateComplete2(IDispatch* dispatch, VARIANT* url) override {
    if (view_) view_->OnNavigateComplete2(dispatch, url);
  }
  void STDMETHODCALLTYPE DocumentComplete(IDispatch* dispatch, VARIANT* url) override {
    if (view_) view_->OnDocumentComplete(dispatch, url);
  }
  void STDMETHODCALLTYPE StatusTextChange(BSTR text) override {
    if (view_) view_->OnStatusTextChange(TextOf(text));
  }
  void STDMETHODCALLTYPE TitleChange(BSTR title) override {
    if (view_) view_->OnTitleChange(TextOf(title));
  }
  void STDMETHODCALLTYPE CommandStateChange(LONG command, VARIANT_BOOL enable) override {
    if (view_) view_->OnCommandStateChange(command, enable != VARIANT_FALSE);
  }
  void STDMETHODCALLTYPE NewWindow2(IDispatch** dispatch, VARIANT_BOOL* cancel) override {
    // Without an out-pointer there is nowhere for the handler to put the new window's object, so
    // the event is not passed on.
    if (!view_ || !dispatch) return;
    BOOL cancelled = cancel && *cancel ? TRUE : FALSE;
    view_->OnNewWindow2(dispatch, &cancelled);
    if (cancel) *cancel = cancelled ? VARIANT_TRUE : VARIANT_FALSE;
  }

 private:
  ~Events() = default;
  CHtmlView* view_;
  // Starts at one: this is the view's reference, given up by LetBrowserGo.
  ULONG count_ = 1;
};

BEGIN_MESSAGE_MAP(CHtmlView, CWnd)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CHtmlView::CHtmlView() = default;

// Lets the control go before the container is deleted, because the site was made for that
// container.
CHtmlView::~CHtmlView() {
  LetBrowserGo();
  delete m_pContainer;
}

BOOL CHtmlView::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context) {
  // Checked before any window exists, so a refusal leaves nothing to undo.
  if (!AfxControlContainerEnabled()) return FALSE;
  if (!CWnd::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
  if (CreateBrowser()) return TRUE;
  // The window is destroyed when the control cannot be made. OnDestroy then calls LetBrowserGo
  // again, which finds nothing left to release.
  DestroyWindow();
  return FALSE;
}

bool CHtmlView::CreateBrowser() {
  // The container is made once per view and kept across Create calls. Only the destructor deletes
  // it.
  if (!m_pContainer) m_pContainer = new Container(this);
  COleControlSite* site = nullptr;
  // A FALSE from CreateControlSite ends creation with no site kept. TRUE with a null site falls
  // back to the default COleControlSite.
  if (!CreateControlSite(m_pContainer, &site, AFX_IDW_PANE_FIRST, CLSID_WebBrowser)) return false;
  if (!site) site = new COleControlSite(m_pContainer);
  // The site is stored before CreateControl so that LetBrowserGo releases it if any later step
  // fails.
  m_pSite = site;
  CRect client;
  GetClientRect(&client);
  // The control takes the whole client area at this moment. OnSize keeps it that way afterwards.
  if (FAILED(site->CreateControl(CLSID_WebBrowser, nullptr, WS_VISIBLE | WS_CHILD, client, AFX_IDW_PANE_FIRST)) ||
      !site->GetControlUnknown() ||
      FAILED(site->GetControlUnknown()->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_pBrowserApp)))) {
    LetBrowserGo();
    return false;
  }
  m_hWndBrowser = site->m_hWnd;

  IConnectionPointContainer* points = nullptr;
  if (SUCCEEDED(m_pBrowserApp->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) {
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
      m_pEvents = new Events(this);
      // A failed Advise leaves the cookie at 0. LetBrowserGo then skips Unadvise but still
      // releases the sink, and creation fails just below.
      if (FAILED(point->Advise(m_pEvents, &m_eventsCookie))) m_eventsCookie = 0;
      point->Release();
    }
    points->Release();
  }
  if (!m_eventsCookie) {
    // A view that hears nothing of its pages is no view.
    LetBrowserGo();
    return false;
  }
  return true;
}

// Can be called any number of times. It runs from OnDestroy and again from the destructor, and
// each member is cleared as it is released.
void CHtmlView::LetBrowserGo() {
  if (m_pEvents) {
    // The sink forgets the view first, so nothing the control fires while it is unadvised or
    // released reaches the view.
    m_pEvents->Forget();
    if (m_eventsCookie && m_pBrowserApp) {
      IConnectionPointContainer* points = nullptr;
      if (SUCCEEDED(m_pBrowserApp->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) {
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
          point->Unadvise(m_eventsCookie);
          point->Release();
        }
        points->Release();
      }
    }
    m_eventsCookie = 0;
    // Gives up the view's reference to the sink and clears the pointer in one step.
    std::exchange(m_pEvents, nullptr)->Release();
  }
  m_hWndBrowser = nullptr;
  if (IWebBrowser2* browser = std::exchange(m_pBrowserApp, nullptr)) browser->Release();
  if (COleControlSite* site = std::exchange(m_pSite, nullptr)) {
    // ReleaseControl lets the control go. ExternalRelease then drops the view's reference to the
    // site, which leaves the site to whatever still holds it.
    site->ReleaseControl();
    site->ExternalRelease();
  }
}

BOOL CHtmlView::PreTranslateMessage(MSG* msg) {
  // Only key messages are offered, and only those for the control's window or a window inside it.
  // The view's own window, other windows and mouse messages go straight to CWnd.
  if (msg && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_pBrowserApp && m_hWndBrowser &&
      (msg->hwnd == m_hWndBrowser || ::IsChild(m_hWndBrowser, msg->hwnd))) {
    IOleInPlaceActiveObject* active = nullptr;
    if (SUCCEEDED(m_pBrowserApp->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active))) &&
        active) {
      const HRESULT hr = active->TranslateAccelerator(msg);
      active->Release();
      // S_OK means the control used the key. Any other answer, S_FALSE included, lets the message
      // go on to CWnd.
      if (hr == S_OK) return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(msg);
}

void CHtmlView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // cx and cy are the new client size, so the control covers the view from its top-left corner.
  // IsWindow keeps a handle whose window has gone from being moved.
  if (m_hWndBrowser && ::IsWindow(m_hWndBrowser)) ::MoveWindow(m_hWndBrowser, 0, 0, cx, cy, TRUE);
}

void CHtmlView::OnDestroy() {
  // Runs before the base handler, while the window still exists. After this the control is let go
  // and no event reaches the view, although the view object itself stays with its owner.
  LetBrowserGo();
  CWnd::OnDestroy();
}

// Focus given to the view passes on to the control's window. The base handler runs only when there
// is no control window.
void CHtmlView::OnSetFocus(CWnd* old) {
  // Keys typed into the view are the page's.
  if (m_hWndBrowser && ::IsWindow(m_hWndBrowser)) {
    ::SetFocus(m_hWndBrowser);
    return;
  }
  CWnd::OnSetFocus(old);
}

BOOL CHtmlView::CreateControlSite(COleControlContainer*, COleControlSite** site, UINT, REFCLSID) {
  // A null *site tells CreateBrowser to make the default site.
  if (site) *site = nullptr;
  return TRUE;
}

HRESULT CHtmlView::OnGetHostInfo(DOCHOSTUIINFO*) { return S_OK; }

void CHtmlView::Navigate(LPCWSTR url, DWORD flags, LPCWSTR targetFrameName, LPCWSTR headers) {
  // Does nothing without a control or without a URL.
  if (!m_pBrowserApp || !url) return;
  Bstr address(url);
  Bstr target(targetFrameName);
  Bstr extraHeaders(headers);
  VARIANT flagsValue{};
  flagsValue.vt = VT_I4;
  flagsValue.lVal = static_cast<LONG>(flags);
  VARIANT targetValue{};
  // An absent frame name or header string is sent as VT_EMPTY, not as an empty BSTR.
  targetValue.vt = target.get() ? VT_BSTR : VT_EMPTY;
  targetValue.bstrVal = target.get();
  VARIANT headersValue{};
  headersValue.vt = extraHeaders.get() ? VT_BSTR : VT_EMPTY;
  headersValue.bstrVal = extraHeaders.get();
  // Zero-initialised, which makes it VT_EMPTY: no posted data.
  VARIANT noData{};
  // The Bstr copies live until this call returns, then they are freed.
  m_pBrowserApp->Navigate(address.get(), &flagsValue, &targetValue, &noData, &headersValue);
}

void CHtmlView::Navigate2(LPCWSTR url, DWORD flags, LPCWSTR targetFrameName, LPCWSTR headers) {
  // Takes exactly the same path as Navigate.
  Navigate(url, flags, targetFrameName, headers);
}

void CHtmlView::GoBack() {
  if (m_pBrowserApp) m_pBrowserApp->GoBack();
}

void CHtmlView::GoForward() {
  if (m_pBrowserApp) m_pBrowserApp->GoForward();
}

void CHtmlView::Refresh() {
  if (m_pBrowserApp) m_pBrowserApp->Refresh();
}

void CHtmlView::Refresh2(int level) {
  if (!m_pBrowserApp) return;
  VARIANT value{};
  value.vt = VT_I4;
  // The level is passed to the control unchanged as a VT_I4.
  value.lVal = level;
  m_pBrowserApp->Refresh2(&value);
}

void CHtmlView::Stop() {
  if (m_pBrowserApp) m_pBrowserApp->Stop();
}

CString CHtmlView::GetLocationURL() const {
  BSTR text = nullptr;
  // A missing control or a failed call gives an empty string.
  if (!m_pBrowserApp || FAILED(m_pBrowserApp->get_LocationURL(&text))) return CString();
  CString result = TextOf(text);
  ::SysFreeString(text);
  return result;
}

CString CHtmlView::GetLocationName() const {
  BSTR text = nullptr;
  if (!m_pBrowserApp || FAILED(m_pBrowserApp->get_LocationName(&text))) return CString();
  CString result = TextOf(text);
  ::SysFreeString(text);
  return result;
}

READYSTATE CHtmlView::GetReadyState() const {
  READYSTATE state = READYSTATE_UNINITIALIZED;
  // Without a control, or when the call fails, the state is reported as READYSTATE_UNINITIALIZED.
  if (!m_pBrowserApp || FAILED(m_pBrowserApp->get_ReadyState(&state))) return READYSTATE_UNINITIALIZED;
  return state;
}

BOOL CHtmlView::GetBusy() const {
  VARIANT_BOOL busy = VARIANT_FALSE;
  if (!m_pBrowserApp || FAILED(m_pBrowserApp->get_Busy(&busy))) return FALSE;
  return busy != VARIANT_FALSE;
}

LPDISPATCH CHtmlView::GetHtmlDocument() const {
  IDispatch* document = nullptr;
  // The reference the control returned is passed straight to the caller, who must Release it.
  if (!m_pBrowserApp || FAILED(m_pBrowserApp->get_Document(&document))) return nullptr;
  return document;
}

LPDISPATCH CHtmlView::GetApplication() const {
  IDispatch* application = nullptr;
  if (!m_pBrowserApp || FAILED(m_pBrowserApp->get_Application(&application))) return nullptr;
  return application;
}

BOOL CHtmlView::IsBrowserDispatch(LPDISPATCH dispatch) const {
  if (!dispatch || !m_pBrowserApp) return FALSE;
  IDispatch* own = nullptr;
  // Compares the control's IDispatch pointer with the event's. A frame fires with a different
  // object, so this gives FALSE for a frame.
  if (FAILED(m_pBrowserApp->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&own)))) return FALSE;
  const bool same = own == dispatch;
  own->Release();
  return same;
}

void CHtmlView::OnBeforeNavigate2(LPDISPATCH, LPCWSTR, DWORD, LPCWSTR, const VARIANT*, LPCWSTR, BOOL*) {}
void CHtmlView::OnNavigateComplete2(LPDISPATCH, VARIANT*) {}
void CHtmlView::OnDocumentComplete(LPDISPATCH, VARIANT*) {}
void CHtmlView::OnStatusTextChange(LPCWSTR) {}
void CHtmlView::OnTitleChange(LPCWSTR) {}
void CHtmlView::OnCommandStateChange(long, BOOL) {}
void CHtmlView::OnNewWindow2(LPDISPATCH*, BOOL*) {}
