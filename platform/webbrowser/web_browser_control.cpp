/*
 * Builds and tears down the control's engine objects and answers the control's COM methods from
 * them. Create makes the window first, then the page and view, reusing a prepared page when one
 * waits. It connects the page's signals to the handlers of the events and commands files and
 * places the view. DropEngineObjects undoes all this when the window or the control ends, with
 * deletion put off. Most methods read page_, so once it is gone they answer E_FAIL, empty or null.
 * An address that must reach the engine as typed goes through a script, run in the page shown or
 * in an empty page the control loads first.
 */
#include "web_browser_control.h"

#include <QAction>
#include <QGuiApplication>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "prepared_engine_qt.h"
#include "web_address.h"
#include "web_browser_window.h"
#include "web_engine_setup_qt.h"
#include "window_access.h"
#include "win/window_objects.h"
#include "win/window_state.h"

namespace quorla {
namespace {

// The engine's view draws through OpenGL, which platforms without a screen
// (offscreen, minimal) lack: shown there, the view's compositor crashes at
// its first focus. Pages load, run and answer all the same while hidden.
bool PlatformShowsPages() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

WebBrowserControl* WebBrowserControl::Create(HWND parent, DWORD style, const RECT& rect, UINT id) {
  auto* control = new WebBrowserControl();
  // The window comes first: MakeEngineObjects hands hwnd_ to the page's dialogs and to the input
  // registration, and PlaceView does nothing without it.
  control->hwnd_ = CreateWebBrowserWindow(parent, style, rect, id, control);
  if (!control->hwnd_) {
    // The destructor is private, so Release is the way to end a control whose window failed.
    control->Release();
    return nullptr;
  }
  control->MakeEngineObjects();
  control->PlaceView();
  return control;
}

WebBrowserControl::~WebBrowserControl() {
  // With the sinks and site dropped first, Fire finds no sink while the window and page come down.
  events_.Clear();
  site_.Set(nullptr);
  if (hwnd_) DestroyWindow(hwnd_);  // its WM_NCDESTROY lands in WindowGone
  // When WindowGone already ran, page_ and view_ are null, and this only resets what is left.
  DropEngineObjects();
}

void WebBrowserControl::MakeEngineObjects() {
  WebPage::NavigationQuestion question = [this](const QUrl& url, QWebEnginePage::NavigationType type, bool main) {
    return OnNavigationQuestion(url, type, main);
  };
  WebPage::ScriptError scriptError = [this] { site_.ReportScriptError(); };
  // The engine's start may be behind us already (PrepareWebBrowserEngine).
  page_ = TakePreparedPage();
  if (page_) page_->Attach(std::move(question), std::move(scriptError));
  else page_ = new WebPage(WebEngineProfile(), std::move(question), std::move(scriptError));
  page_->SetDialogOwner(hwnd_);
  // Each kept snapshot reports its serial, which can finish a completion waiting in
  // OnLoadingChanged.
  snapshots_ = std::make_unique<PageSnapshots>(SnapshotSourceOfPage(page_),
                                               [this](std::uint64_t serial) { OnSnapshotKept(serial); });
  view_ = new QWebEngineView();
  view_->setPage(page_);
  view_->setAttribute(Qt::WA_DontShowOnScreen, false);
  // Every connection uses page_ as its context, so it ends when the page is deleted.
  QObject::connect(page_, &QWebEnginePage::loadingChanged, page_,
                   [this](const QWebEngineLoadingInfo& info) { OnLoadingChanged(info); });
  QObject::connect(page_, &QWebEnginePage::urlChanged, page_, [this](const QUrl& url) { OnCommitSign(url); });
  QObject::connect(page_, &QWebEnginePage::titleChanged, page_,
                   [this](const QString& title) { OnTitleChanged(title); });
  QObject::connect(page_, &QWebEnginePage::linkHovered, page_, [this](const QString& url) { OnLinkHovered(url); });
  QObject::connect(page_, &QWebEnginePage::newWindowRequested, page_,
                   [this](QWebEngineNewWindowRequest& request) { OnNewWindowRequested(request); });
  // Back and Forward changing their state is what drives CommandStateChange.
  for (auto action : {QWebEnginePage::Back, QWebEnginePage::Forward})
    QObject::connect(page_->action(action), &QAction::changed, page_, [this] { OnActionsChanged(); });
  if (PlatformShowsPages()) {
    // The control's own menu, in the layer's loop: the view only says where
    // the page asked for it.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view_, &QWidget::customContextMenuRequested, page_,
                     [this](const QPoint& position) { OnMenuAsked(position); });
    // Only when pages are shown does input come through the layer; PlaceView then leaves placing
    // to this registration.
    input_ = std::make_unique<PageInputRegistration>(hwnd_, view_,
                                                     [this](const KeyLeftUnused& key) { OnKeyLeftByPage(key); });
  } else {
    view_->setContextMenuPolicy(Qt::NoContextMenu);
  }
}

void WebBrowserControl::DropEngineObjects() {
  // Nothing of a snapshot under way or a completion waiting reaches a control
  // without its page.
  snapshots_.reset();
  input_.reset();
  // A completion timer still pending checks this flag, so it fires nothing once the page is
  // dropped.
  completionPending_ = false;
  // Pages die later: this may run inside one of the page's own signals.
  if (page_) {
    page_->Detach();
    // This removes only the page's own signals; the actions and the view are other senders, so
    // they are disconnected one by one.
    QObject::disconnect(page_, nullptr, nullptr, nullptr);
    for (auto action : {QWebEnginePage::Back, QWebEnginePage::Forward})
      QObject::disconnect(page_->action(action), nullptr, nullptr, nullptr);
  }
  if (view_) {
    if (page_) QObject::disconnect(view_, &QWidget::customContextMenuRequested, page_, nullptr);
    view_->hide();
    view_->deleteLater();
  }
  if (page_) page_->deleteLater();
  // With page_ null, Live is false, which RunCommand, Fire and the menu check before touching the
  // page.
  view_ = nullptr;
  page_ = nullptr;
}

void WebBrowserControl::WindowGone() {
  // Cleared first so the destructor does not destroy the window a second time.
  hwnd_ = nullptr;
  DropEngineObjects();
}

void WebBrowserControl::PlaceView() {
  if (!hwnd_ || !view_) return;
  if (input_) {
    input_->Place();
    return;
  }
  // Without a screen the view stays hidden, placed all the same (a page
  // reads its size).
  HWND root = hwnd_;
  while (HWND up = GetParent(root)) root = up;
  QWidget* host = WidgetOfWindow(root);
  if (host && view_->parentWidget() != host) view_->setParent(host);
  RECT client{};
  GetClientRect(hwnd_, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd_, &origin);
  RECT rootRect{};
  GetWindowRect(root, &rootRect);
  // Coordinates are relative to the root's window rectangle: an origin at (300, 200) in a root at
  // (100, 50) places the view at (200, 150).
  view_->setGeometry(origin.x - (host ? rootRect.left : 0), origin.y - (host ? rootRect.top : 0),
                     client.right - client.left, client.bottom - client.top);
  // A view shows only with a host widget, a visible window and a platform that draws pages.
  const bool visible = host && IsWindowVisible(hwnd_) && PlatformShowsPages();
  if (visible != view_->isVisible()) view_->setVisible(visible);
}

HRESULT WebBrowserControl::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  void* itf = nullptr;
  if (iid == IID_IConnectionPointContainer) itf = static_cast<IConnectionPointContainer*>(this);
  if (iid == IID_IOleObject) itf = static_cast<IOleObject*>(this);
  if (iid == IID_IOleInPlaceActiveObject) itf = static_cast<IOleInPlaceActiveObject*>(this);
  // The library's own interface answers with the control itself, which AskForNewWindow uses to
  // recognise a host's answer.
  if (iid == IID_QuorlaWebBrowserControl) itf = this;
  if (itf) {
    AddRef();
    *out = itf;
    return S_OK;
  }
  // IDispatch and IWebBrowser2 go through QueryFor; any other interface is left to it.
  return QueryFor(iid, out, {&IID_IDispatch, &IID_IWebBrowser2});
}

// ---- navigation --------------------------------------------------------

HRESULT WebBrowserControl::Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
  if (!page_) return E_FAIL;
  if (!url || SysStringLen(url) == 0) return E_INVALIDARG;
  const QString typed = QString::fromUtf16(url, SysStringLen(url));
  const QUrl target = AddressFromTypedText(typed);
  // Text that makes no address is refused before anything loads.
  if (target.isEmpty()) return E_INVALIDARG;
  // Placed before loading, so the page reads its current size.
  PlaceView();
  // The engine takes addresses only in the toolkit's address type, which
  // decodes an escaped letter or digit; a page's own script hands it the
  // text as written. Without a page to run it in, the control first shows
  // an empty page of its own, which nobody hears of.
  const QString exact = ExactAddressText(typed);
  if (exact.isEmpty()) {
    // No exact text to keep: the toolkit's address is loaded as it stands.
    page_->load(target);
  } else if (ready_ == READYSTATE_COMPLETE && !blankOfOwn_ &&
             (page_->url().scheme() == QLatin1String("http") || page_->url().scheme() == QLatin1String("https"))) {
    GoExactly(exact, target, false);
  } else {
    // The blank page's end runs LeaveBlankOfOwn, which asks the host and sends on exactPending_,
    // or loads exactFallback_ if the blank failed.
    blankOfOwn_ = true;
    exactPending_ = exact;
    exactFallback_ = target;
    page_->load(QUrl(QStringLiteral("about:blank")));
  }
  return S_OK;
}

void WebBrowserControl::GoExactly(const QString& exact, const QUrl& fallback, bool replace) {
  if (!page_) return;
  // The script's answer can come after the control is gone; the expired weak pointer stops the
  // fallback then.
  std::weak_ptr<int> alive = alive_;
  page_->runJavaScript(ExactNavigationScript(exact, replace), QWebEngineScript::ApplicationWorld,
                       [this, alive, fallback](const QVariant& asked) {
                         // A page that ran nothing still goes, as near as the engine can.
                         if (!alive.expired() && page_ && !asked.toBool()) page_->load(fallback);
                       });
}

HRESULT WebBrowserControl::GoBack() {
  // Checked first so a step with no history fails instead of doing nothing; RunCommand ignores the
  // result.
  if (!page_ || !page_->history()->canGoBack()) return E_FAIL;
  page_->triggerAction(QWebEnginePage::Back);
  return S_OK;
}

HRESULT WebBrowserControl::GoForward() {
  if (!page_ || !page_->history()->canGoForward()) return E_FAIL;
  page_->triggerAction(QWebEnginePage::Forward);
  return S_OK;
}

HRESULT WebBrowserControl::Refresh() { return Refresh2(nullptr); }

HRESULT WebBrowserControl::Refresh2(VARIANT* level) {
  if (!page_) return E_FAIL;
  // Only a VT_I4 of REFRESH_COMPLETELY bypasses the cache; null or any other level reloads
  // normally.
  const bool completely = level && level->vt == VT_I4 && level->lVal == REFRESH_COMPLETELY;
  page_->triggerAction(completely ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
  return S_OK;
}

HRESULT WebBrowserControl::Stop() {
  if (!page_) return E_FAIL;
  page_->triggerAction(QWebEnginePage::Stop);
  return S_OK;
}

// ---- properties --------------------------------------------------------

HRESULT WebBrowserControl::get_Application(IDispatch** out) {
  if (!out) return E_POINTER;
  // The caller gets its own reference to the control.
  AddRef();
  *out = OwnDispatch();
  return S_OK;
}

HRESULT WebBrowserControl::get_Document(IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Without snapshots the answer is S_OK with a null document.
  if (!snapshots_) return S_OK;
  *out = snapshots_->Latest();
  // The answer is the latest snapshot already kept; the request makes a newer one for a later
  // call.
  snapshots_->Request();
  return S_OK;
}

HRESULT WebBrowserControl::get_LocationURL(BSTR* out) {
  if (!out) return E_POINTER;
  *out = ToBstr(page_ ? EncodedAddress(page_->url()) : QString());
  return S_OK;
}

HRESULT WebBrowserControl::get_LocationName(BSTR* out) {
  if (!out) return E_POINTER;
  QString name = page_ ? page_->title() : QString();
  // A page without a title is named by its address.
  if (name.isEmpty() && page_) name = EncodedAddress(page_->url());
  *out = ToBstr(name);
  return S_OK;
}

HRESULT WebBrowserControl::get_Busy(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  *out = ready_ == READYSTATE_LOADING ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT WebBrowserControl::get_ReadyState(READYSTATE* out) {
  if (!out) return E_POINTER;
  *out = ready_;
  return S_OK;
}

// ---- host site and connection point -----------------------------------

HRESULT WebBrowserControl::SetClientSite(IOleClientSite* site) {
  site_.Set(site);
  return S_OK;
}

HRESULT WebBrowserControl::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = site_.Get();
  return S_OK;
}

HRESULT WebBrowserControl::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Only the DWebBrowserEvents2 point exists; the caller gets a reference to it.
  if (iid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
  events_.AddRef();
  *out = &events_;
  return S_OK;
}

}  // namespace quorla
