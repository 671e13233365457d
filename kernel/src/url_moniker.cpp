/*
 * Runs one URL download per object. Start copies any POST data and begins an asynchronous bind
 * with this object registered as the callback. The binder then calls GetBindInfo and
 * BeginningTransaction to shape the request, and OnResponse with the status. OnDataAvailable hands
 * over the stream, which is drained into malloc'd blocks. OnStopBinding joins the blocks into one
 * NUL-terminated body and calls the completion function. Reset drops a previous run, so a stopped
 * object can start again. A process-wide flag records that some download stopped, and Authenticate
 * reads it.
 */
#include "url_moniker.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "win/com.h"
#include "win/window_objects.h"

namespace {

// Written by whichever download stops first, read by any; only ever goes
// from clear to set.
std::atomic<bool> g_anyDownloadFinished{false};

constexpr DWORD kBindFlags =
    BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE | BINDF_GETNEWESTVERSION | BINDF_NOWRITECACHE | BINDF_PULLDATA;
// Bounds for the size of one read in OnDataAvailable; a 1-byte announcement still reads 4096, and
// 20 MiB reads only 10485760.
constexpr unsigned kSmallestRead = 4096;
constexpr unsigned kLargestRead = 10485760;
// sizeof counts the terminating NUL, so the copy made in BeginningTransaction is a complete wide
// string.
constexpr char16_t kFormContentType[] = u"Content-Type: application/x-www-form-urlencoded\r\n";

// Nulling after the Release lets Reset and OnStopBinding both run on one object without releasing
// twice.
template <class T>
void ReleaseAndClear(T*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}

}  // namespace

// Relaxed order is enough: a lone one-way flag that orders no other data.
bool CUrlMoniker::AnyDownloadFinished() { return g_anyDownloadFinished.load(std::memory_order_relaxed); }

CUrlMoniker::~CUrlMoniker() { Reset(); }

void CUrlMoniker::FreeChunks() {
  for (char* chunk : m_chunks) std::free(chunk);
  m_chunks.clear();
  m_chunks.shrink_to_fit();
  m_chunkSizes.clear();
  m_chunkSizes.shrink_to_fit();
}

// The callback and its context are not cleared, so a restarted download reports to the same
// function.
void CUrlMoniker::Reset() {
  if (m_postData) {
    GlobalFree(m_postData);
    m_postData = nullptr;
  }
  m_postSize = 0;
  m_post = 0;
  std::free(m_body);
  m_body = nullptr;
  m_total = 0;
  m_responseStatus = 0;
  m_state = UrlStateIdle;
  FreeChunks();
  ReleaseAndClear(m_binding);
  ReleaseAndClear(m_stream);
}

HRESULT CUrlMoniker::Start(LPCWSTR url, const void* postData, unsigned postSize) {
  if (m_state == UrlStateRunning) return E_FAIL;
  Reset();
  // A POST needs both data and a non-zero size; otherwise the request is a GET. The bytes go into
  // a movable global block because GetBindInfo passes them on as an HGLOBAL medium.
  if (postData && postSize) {
    m_postData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, postSize);
    void* bytes = m_postData ? GlobalLock(m_postData) : nullptr;
    if (!bytes) {
      if (m_postData) GlobalFree(m_postData);
      m_postData = nullptr;
      return E_OUTOFMEMORY;
    }
    std::memcpy(bytes, postData, postSize);
    GlobalUnlock(m_postData);
    m_postSize = postSize;
    m_post = 1;
  }
  m_state = UrlStateRunning;

  IMoniker* moniker = nullptr;
  IBindCtx* context = nullptr;
  IUnknown* storage = nullptr;
  HRESULT hr = CreateURLMoniker(nullptr, url, &moniker);
  if (SUCCEEDED(hr)) hr = CreateBindCtx(0, &context);
  if (SUCCEEDED(hr)) hr = RegisterBindStatusCallback(context, static_cast<IBindStatusCallback*>(this), nullptr, 0);
  // Data arrives through OnDataAvailable, so any storage returned here is not kept.
  if (SUCCEEDED(hr)) hr = moniker->BindToStorage(context, nullptr, IID_IStream, reinterpret_cast<void**>(&storage));
  if (storage) storage->Release();
  if (moniker) moniker->Release();
  if (context) context->Release();
  // A bind that fails at once calls nothing back: say so in the state, so
  // that nobody waits for a transfer that is not running.
  if (FAILED(hr)) m_state = UrlStateFailed;
  return hr;
}

// E_INVALIDARG before OnStartBinding and after OnStopBinding. An abort ends in OnStopBinding with
// a failure, which still calls the completion function.
HRESULT CUrlMoniker::Abort() { return m_binding ? m_binding->Abort() : E_INVALIDARG; }

HRESULT CUrlMoniker::SetCallback(UrlMonikerCallback callback, int context) {
  if (!callback) return E_FAIL;
  m_callback = callback;
  m_context = context;
  return S_OK;
}

HRESULT CUrlMoniker::OnStartBinding(DWORD, IBinding* binding) {
  // AddRef before Release, so a repeat call with the same binding never drops its count to zero.
  if (binding) binding->AddRef();
  if (m_binding) m_binding->Release();
  m_binding = binding;
  return S_OK;
}

HRESULT CUrlMoniker::GetPriority(LONG* priority) {
  if (!priority) return E_INVALIDARG;
  *priority = 0;
  return S_OK;
}

HRESULT CUrlMoniker::GetBindInfo(DWORD* bindFlags, BINDINFO* info) {
  if (!info || info->cbSize == 0 || !bindFlags) return E_INVALIDARG;
  *bindFlags = kBindFlags;
  ULONG size = info->cbSize;
  // Only the cbSize bytes the binder gave are cleared, and cbSize is then restored.
  std::memset(info, 0, size < sizeof(BINDINFO) ? size : sizeof(BINDINFO));
  info->cbSize = size;
  if (size < sizeof(BINDINFO)) return S_OK;  // too small to carry a verb or data
  info->dwBindVerb = m_post == 1 ? BINDVERB_POST : BINDVERB_GET;
  if (m_post == 1) {
    info->stgmedData.tymed = TYMED_HGLOBAL;
    info->stgmedData.hGlobal = m_postData;
    // With pUnkForRelease set, releasing the medium calls Release on this object instead of
    // freeing the HGLOBAL. The post copy stays owned here, and the AddRef keeps the object alive
    // meanwhile.
    info->stgmedData.pUnkForRelease = static_cast<IBindStatusCallback*>(this);
    info->stgmedData.pUnkForRelease->AddRef();
    info->cbstgmedData = m_postSize;
  }
  return S_OK;
}

HRESULT CUrlMoniker::OnDataAvailable(DWORD flags, DWORD available, FORMATETC*, STGMEDIUM* medium) {
  if ((flags & BSCF_FIRSTDATANOTIFICATION) && !m_stream && medium && medium->tymed == TYMED_ISTREAM && medium->pstm) {
    m_stream = medium->pstm;
    m_stream->AddRef();
  }
  if (!m_stream) return S_OK;
  // The request is the bytes announced but not yet read, then clamped. Example: 5000 announced
  // with none read asks for 5000; the size stays fixed for the whole loop.
  unsigned readSize = static_cast<unsigned>(available) - m_total;
  if (readSize < kSmallestRead) readSize = kSmallestRead;
  if (readSize > kLargestRead) readSize = kLargestRead;
  for (;;) {
    auto* block = static_cast<char*>(std::malloc(readSize));
    if (!block) return E_OUTOFMEMORY;
    ULONG got = 0;
    HRESULT hr = m_stream->Read(block, readSize, &got);
    if (got > 0 && got < readSize) {
      // Keep only what arrived: a block stays until the body is assembled.
      if (auto* fitted = static_cast<char*>(std::realloc(block, got))) block = fitted;
    }
    if (got > 0) {
      m_chunks.push_back(block);
      m_chunkSizes.push_back(got);
      m_total += got;
    } else {
      std::free(block);
    }
    // The bytes of this last read are already kept before S_FALSE or an error is passed back.
    if (hr == S_FALSE || FAILED(hr)) return hr;
    if (got == 0) return S_OK;  // a stream that says "more" with nothing read would spin here for ever
  }
}

HRESULT CUrlMoniker::OnStopBinding(HRESULT result, LPCWSTR) {
  g_anyDownloadFinished.store(true, std::memory_order_relaxed);
  // Both are dropped before the completion function runs, so a later Abort answers E_INVALIDARG.
  ReleaseAndClear(m_binding);
  ReleaseAndClear(m_stream);
  m_state = FAILED(result) ? UrlStateFailed : UrlStateDone;
  if (m_state == UrlStateDone && m_total > 0) {
    // One extra byte holds the NUL. With nothing received, the body stays null although the state
    // is Done.
    auto* body = static_cast<char*>(std::malloc(static_cast<size_t>(m_total) + 1));
    if (body) {
      size_t at = 0;
      for (size_t i = 0; i < m_chunks.size(); ++i) {
        std::memcpy(body + at, m_chunks[i], m_chunkSizes[i]);
        at += m_chunkSizes[i];
      }
      body[at] = 0;
      m_body = body;
      FreeChunks();
    } else {
      // Without room for the body the download has not succeeded: report a
      // failure rather than an empty page.
      m_state = UrlStateFailed;
    }
  }
  // Runs on every stop, failed or not; the third argument is always 0.
  if (m_callback) m_callback(m_context, m_state, 0);
  return S_OK;
}

HRESULT CUrlMoniker::BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) {
  if (!additionalHeaders) return E_POINTER;
  *additionalHeaders = nullptr;
  if (m_post != 1 || !m_postData) return S_OK;
  // The caller of this negotiation method frees the header with CoTaskMemFree, hence that
  // allocator.
  auto* text = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof kFormContentType));
  if (!text) return E_OUTOFMEMORY;
  std::memcpy(text, kFormContentType, sizeof kFormContentType);
  *additionalHeaders = text;
  return S_OK;
}

HRESULT CUrlMoniker::OnResponse(DWORD statusCode, LPCWSTR, LPCWSTR, LPWSTR* additionalRequestHeaders) {
  // Any status delivers its body; the status is kept for the reader.
  m_responseStatus = statusCode;
  // The status is kept even when this returns E_POINTER.
  if (!additionalRequestHeaders) return E_POINTER;
  *additionalRequestHeaders = nullptr;
  return S_OK;
}

HRESULT CUrlMoniker::Authenticate(HWND* window, LPWSTR* user, LPWSTR* password) {
  // All three are cleared first, so a caller never frees or uses garbage.
  if (window) *window = nullptr;
  if (user) *user = nullptr;
  if (password) *password = nullptr;
  if (AnyDownloadFinished()) return S_OK;
  // Each fallback can only widen the search; the desktop window is the last one, so a handle is
  // given while the flag is clear.
  HWND owner = FindWindowW(u"VXBrowser", nullptr);
  if (!owner) owner = GetActiveWindow();
  if (!owner) owner = GetDesktopWindow();
  if (window) *window = owner;
  return S_OK;
}
