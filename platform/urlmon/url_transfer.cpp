/*
 * Keeps the process-wide transfer limits and trusted-certificate file, and implements UrlTransfer:
 * a lock-guarded queue of received chunks. The network thread writes to it through SetResponse,
 * Append, Finish and Notify, and the binding thread reads it through Snapshot, Read, Finished and
 * the waits. Each change of state notifies changed_, so blocking readers wake up. TransferStream
 * and Binding are thin COM wrappers that each hold a shared_ptr to the transfer, so the transfer
 * lives as long as either of them is referenced.
 */
#include "url_transfer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "layer_stream.h"
#include "win/messages.h"

namespace quorla {

namespace {

// Zero means no limit was set; the Current functions substitute the defaults.
std::atomic<DWORD> g_stallLimit{0};
std::atomic<ULONGLONG> g_bodyLimit{0};
std::mutex g_certificatesLock;
// A string cannot be atomic, so it is guarded by its own mutex.
std::string g_trustedCertificates;

}  // namespace

DWORD CurrentStallLimit() {
  DWORD value = g_stallLimit.load();
  // For example, SetUrlTransferLimits(1000, …) yields 1000 here, and a stored 0 yields 60000.
  return value ? value : 60000;
}

ULONGLONG CurrentBodyLimit() {
  ULONGLONG value = g_bodyLimit.load();
  // The default, 256ull << 20, is 268,435,456 bytes.
  return value ? value : 256ull << 20;
}

std::string CurrentTrustedCertificates() {
  std::lock_guard<std::mutex> guard(g_certificatesLock);
  // Returns a copy made under the lock, so the caller keeps a stable value while another thread
  // changes the setting.
  return g_trustedCertificates;
}

void SetUrlTrustedCertificates(const char* pemFile) {
  std::lock_guard<std::mutex> guard(g_certificatesLock);
  g_trustedCertificates = pemFile ? pemFile : "";
}

void SetUrlTransferLimits(DWORD stallMilliseconds, ULONGLONG maxBodyBytes) {
  g_stallLimit = stallMilliseconds;
  g_bodyLimit = maxBodyBytes;
}

void UrlTransfer::SetResponse(long status, std::string headers) {
  std::lock_guard<std::mutex> guard(lock_);
  // The first call wins; any later response report is ignored.
  if (responseKnown_) return;
  responseKnown_ = true;
  status_ = status;
  responseHeaders_ = std::move(headers);
  changed_.notify_all();
}

void UrlTransfer::Append(const char* data, size_t size) {
  std::lock_guard<std::mutex> guard(lock_);
  // Data that arrives after Finish is dropped.
  if (finished_) return;
  chunks_.emplace_back(data, size);
  // unread_ counts bytes not yet read, while received_ only ever grows; that is why the sizes
  // announced to callbacks are cumulative.
  unread_ += size;
  received_ += size;
  changed_.notify_all();
}

void UrlTransfer::Finish(HRESULT result) {
  std::lock_guard<std::mutex> guard(lock_);
  if (finished_) return;
  finished_ = true;
  result_ = result;
  // A failure discards buffered data so that Read returns the failure at once; a success keeps it,
  // so the reader drains it before getting S_FALSE.
  if (FAILED(result)) {
    // Nobody will read the rest of a failed transfer's data.
    chunks_.clear();
    frontOffset_ = 0;
    unread_ = 0;
  }
  changed_.notify_all();
}

void UrlTransfer::Notify() {
  if (!notifyWindow) return;  // its reader waits on the transfer
  // The exchange allows at most one message in flight per transfer. The receiver clears the flag
  // before taking its snapshot, so news that arrives during a delivery posts another message.
  if (!notifyPending.exchange(true)) {
    // If posting fails, the flag is cleared so that a later Notify can try again.
    if (!PostMessageW(notifyWindow, kTransferNewsMessage, 0, static_cast<LPARAM>(id))) notifyPending = false;
  }
}

TransferSnapshot UrlTransfer::Snapshot() {
  // All fields are copied under one lock, so the snapshot is consistent even while the network
  // thread appends.
  std::lock_guard<std::mutex> guard(lock_);
  TransferSnapshot snapshot;
  snapshot.responseKnown = responseKnown_;
  snapshot.status = status_;
  snapshot.responseHeaders = responseHeaders_;
  snapshot.received = received_;
  snapshot.unread = unread_;
  snapshot.finished = finished_;
  snapshot.result = result_;
  return snapshot;
}

bool UrlTransfer::Finished() {
  std::lock_guard<std::mutex> guard(lock_);
  return finished_;
}

void UrlTransfer::WaitForResponse() {
  std::unique_lock<std::mutex> guard(lock_);
  // The predicate handles spurious wakeups; finished_ also releases a waiter whose transfer ended
  // without a response.
  changed_.wait(guard, [this] { return responseKnown_ || finished_; });
}

void UrlTransfer::WaitForData() {
  std::unique_lock<std::mutex> guard(lock_);
  changed_.wait(guard, [this] { return unread_ > 0 || finished_; });
}

HRESULT UrlTransfer::Read(void* buffer, ULONG count, ULONG* read) {
  if (read) *read = 0;
  // *read is zeroed first, so every early return reports no bytes read.
  if (!buffer || count == 0) return E_INVALIDARG;  // a zero-byte S_OK would read as "more to come"
  std::lock_guard<std::mutex> guard(lock_);
  if (unread_ == 0) {
    // Nothing is buffered: E_PENDING while the transfer runs, S_FALSE after a successful end, and
    // otherwise the transfer's own failure.
    if (!finished_) return E_PENDING;
    return SUCCEEDED(result_) ? S_FALSE : result_;
  }
  ULONG copied = 0;
  auto* out = static_cast<char*>(buffer);
  // Copies across chunks. For example, with chunks "abc" and "de" and a count of 4, "abc" is
  // copied and popped, then "d" leaves frontOffset_ at 1; 4 bytes are returned and 1 stays unread.
  while (copied < count && !chunks_.empty()) {
    std::string& front = chunks_.front();
    size_t n = std::min<size_t>(count - copied, front.size() - frontOffset_);
    std::memcpy(out + copied, front.data() + frontOffset_, n);
    copied += static_cast<ULONG>(n);
    frontOffset_ += n;
    if (frontOffset_ == front.size()) {
      chunks_.pop_front();
      frontOffset_ = 0;
    }
  }
  unread_ -= copied;
  if (read) *read = copied;
  return S_OK;
}

namespace {

// The transfer's data, read as it arrives.
class TransferStream final : public LayerStream {
 public:
  explicit TransferStream(std::shared_ptr<UrlTransfer> transfer) : transfer_(std::move(transfer)) {}

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override {
    return transfer_->Read(buffer, count, read);
  }
  // Read-only: writes are refused, with zero bytes reported written.
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG* written) override {
    if (written) *written = 0;
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

 protected:
  // Total bytes received so far; this grows while the transfer runs.
  ULONGLONG StreamSize() override { return transfer_->Snapshot().received; }

 private:
  std::shared_ptr<UrlTransfer> transfer_;
};

// The handle on a running transfer that its callback receives.
class Binding final : public LayerObject<IBinding> {
 public:
  explicit Binding(std::shared_ptr<UrlTransfer> transfer) : transfer_(std::move(transfer)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return QueryFor(iid, out, {&IID_IBinding});
  }
  HRESULT STDMETHODCALLTYPE Abort() override {
    // The exchange lets only the first Abort return S_OK; every later one, and any Abort after the
    // transfer has finished, returns INET_E_RESULT_DISPATCHED.
    if (transfer_->Finished() || transfer_->abortRequested.exchange(true)) return INET_E_RESULT_DISPATCHED;
    // If the network is already gone, no wake is sent, but abortRequested stays set.
    if (auto waker = transfer_->waker.lock()) waker->Wake();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Suspend() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
  // Accepted and ignored, as GetPriority always reports 0.
  HRESULT STDMETHODCALLTYPE SetPriority(LONG) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetPriority(LONG* priority) override {
    if (!priority) return E_INVALIDARG;
    *priority = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetBindResult(CLSID*, DWORD*, LPWSTR*, DWORD*) override { return E_NOTIMPL; }

 private:
  std::shared_ptr<UrlTransfer> transfer_;
};

}  // namespace

IStream* NewTransferStream(std::shared_ptr<UrlTransfer> transfer) {
  // The nothrow new yields null when allocation fails; the caller checks for that and reports
  // E_OUTOFMEMORY.
  return new (std::nothrow) TransferStream(std::move(transfer));
}

IBinding* NewBinding(std::shared_ptr<UrlTransfer> transfer) { return new (std::nothrow) Binding(std::move(transfer)); }

}  // namespace quorla
