/*
 * Runs URL transfers side by side on one background thread over a libcurl multi handle. Add queues
 * a transfer under lock_ and wakes the multi handle; Run hands it to Begin, which builds an easy
 * handle whose callbacks write into a per-transfer Running record, then drives curl_multi_perform
 * and polls. OnHeader and OnBody feed headers and body into the UrlTransfer. End reports the
 * status, frees the curl resources, and finishes and notifies the transfer. Shutdown stops the
 * thread, which aborts what is still running, and then aborts transfers still queued.
 */
#include "curl_network.h"

#include <pthread.h>
#include <strings.h>

#include <chrono>
#include <climits>
#include <string>

#include "system_language.h"
#include "win/api.h"
#include "win/threads.h"

namespace quorla {

namespace {
// Lets any number of CurlNetwork constructions share one curl_global_init.
std::once_flag g_curlInitialised;
// Whether that init succeeded; QuorlaCleanUpNetworkLibrary calls curl_global_cleanup only when it
// did.
bool g_curlInitOk = false;
}  // namespace

void InitCurlOnce() {
  // If several threads construct networks at once, std::call_once runs the init a single time and
  // makes the others wait for it to finish.
  std::call_once(g_curlInitialised, [] { g_curlInitOk = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
}

namespace {

using Clock = std::chrono::steady_clock;

// More hops than this make curl report CURLE_TOO_MANY_REDIRECTS, which becomes
// INET_E_REDIRECT_FAILED.
constexpr long kMaxRedirects = 5;
constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0)";

// The flags are checked before the curl code. When OnBody refuses a chunk over the limit, curl
// reports a write error, and without the overLimit check that error would only reach the generic
// default.
HRESULT ResultOfCurl(CURLcode code, bool overLimit, bool stalled) {
  if (stalled) return INET_E_CONNECTION_TIMEOUT;
  if (overLimit) return INET_E_DOWNLOAD_FAILURE;
  switch (code) {
    case CURLE_OK:
      return S_OK;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return INET_E_UNKNOWN_PROTOCOL;
    case CURLE_URL_MALFORMAT:
      return INET_E_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return INET_E_RESOURCE_NOT_FOUND;
    case CURLE_COULDNT_CONNECT:
      return INET_E_CANNOT_CONNECT;
    case CURLE_TOO_MANY_REDIRECTS:
      return INET_E_REDIRECT_FAILED;
    case CURLE_OPERATION_TIMEDOUT:
      return INET_E_CONNECTION_TIMEOUT;
    default:
      return INET_E_DOWNLOAD_FAILURE;
  }
}

}  // namespace

// What the network thread keeps per running transfer.
struct CurlNetwork::Running {
  // Shared ownership keeps the transfer alive for as long as curl may still call back into this
  // record.
  std::shared_ptr<UrlTransfer> transfer;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  // Both callbacks update it, and Run compares it with the transfer's stallMilliseconds.
  Clock::time_point lastActivity;
  // Raw header lines of the latest response only; OnHeader clears it at each status line.
  std::string headerBlock;
  // Makes OnBody hand over status and headers only once, at the first body chunk.
  bool responseKnown = false;
  ULONGLONG received = 0;
  bool overLimit = false;
  bool stalled = false;
};

namespace {

// This is curl's write callback, and context is the Running record given as CURLOPT_WRITEDATA.
// Append comes before Notify, so a reader woken by Notify already finds the new bytes.
size_t OnBody(char* data, size_t size, size_t count, void* context) {
  auto* running = static_cast<CurlNetwork::Running*>(context);
  size_t bytes = size * count;
  running->lastActivity = Clock::now();
  UrlTransfer& transfer = *running->transfer;
  if (!running->responseKnown) {
    running->responseKnown = true;
    long status = 0;
    curl_easy_getinfo(running->easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.SetResponse(status, running->headerBlock);
  }
  // Example: with maxBodyBytes 1000 and 900 bytes received, a 200-byte chunk gives 1100. That sets
  // overLimit, and returning a count shorter than the chunk makes curl end the transfer.
  if (running->received + bytes > transfer.maxBodyBytes) {
    running->overLimit = true;
    return 0;  // ends the transfer with a write error
  }
  running->received += bytes;
  transfer.Append(data, bytes);
  transfer.Notify();
  return bytes;
}

// curl calls this once per header line, CRLF included, so the line is stored whole.
size_t OnHeader(char* data, size_t size, size_t count, void* context) {
  auto* running = static_cast<CurlNetwork::Running*>(context);
  size_t bytes = size * count;
  running->lastActivity = Clock::now();
  std::string line(data, bytes);
  // After a 302, the status line of the next response clears the earlier headers, so only the
  // final response's headers reach SetResponse.
  if (line.rfind("HTTP/", 0) == 0) running->headerBlock.clear();  // a new response (after a redirect)
  running->headerBlock += line;
  return bytes;
}

}  // namespace

// The comma operator runs the global init before curl_multi_init. When the multi handle cannot be
// made, no thread starts, Ok() is false, and QuorlaCreateNetwork deletes the object.
CurlNetwork::CurlNetwork() : multi_((InitCurlOnce(), curl_multi_init())) {
  if (!multi_) return;
  thread_ = std::thread([this] { Run(); });
  // Named here, so that it carries its name from the moment it exists.
  pthread_setname_np(thread_.native_handle(), kNetworkThreadName);
}

CurlNetwork::~CurlNetwork() { Shutdown(); }

void CurlNetwork::Shutdown() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // A null multi_ also means Shutdown has already run, so the destructor's later call returns
    // here.
    if (!multi_) return;
    stop_ = true;
    // The wakeup ends Run's curl_multi_poll at once, so the thread sees stop_ on its next pass.
    curl_multi_wakeup(multi_);
  }
  // Run uses multi_ without the lock, so the handle can only be cleaned up once the thread has
  // been joined.
  if (thread_.joinable()) thread_.join();
  std::vector<std::shared_ptr<UrlTransfer>> neverStarted;
  {
    std::lock_guard<std::mutex> guard(lock_);
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    neverStarted.swap(incoming_);  // they hold this object as their waker
  }
  // Finish runs outside the lock, after the handle has gone.
  for (auto& transfer : neverStarted) transfer->Finish(E_ABORT);
}

void CurlNetwork::Add(std::shared_ptr<UrlTransfer> transfer) {
  std::lock_guard<std::mutex> guard(lock_);
  // The transfer begins on the network thread at that thread's next loop pass.
  incoming_.push_back(std::move(transfer));
  curl_multi_wakeup(multi_);
}

// Makes the thread re-check its transfers, for example after abortRequested is set, without
// waiting for its poll timeout.
void CurlNetwork::Wake() {
  std::lock_guard<std::mutex> guard(lock_);
  if (multi_) curl_multi_wakeup(multi_);
}

void CurlNetwork::Run() {
  EnsureAlternateSignalStack();
  for (;;) {
    std::vector<std::shared_ptr<UrlTransfer>> incoming;
    {
      std::lock_guard<std::mutex> guard(lock_);
      // stop_ is read once per pass, under the same lock Shutdown sets it with.
      if (stop_) break;
      incoming.swap(incoming_);
    }
    // Begin runs outside the lock, so Add is never held up by curl setup.
    for (auto& transfer : incoming) Begin(std::move(transfer));
    int stillRunning = 0;
    // OnHeader and OnBody run inside this call, on this thread.
    curl_multi_perform(multi_, &stillRunning);
    CURLMsg* message;
    int left;
    while ((message = curl_multi_info_read(multi_, &left))) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = running_.find(message->easy_handle);
      // A finished handle has no record when End has already removed it.
      if (it == running_.end()) continue;
      // The false is passed because stall timeouts are ended by the loop below, not here.
      End(it, ResultOfCurl(message->data.result, it->second->overLimit, false));
    }
    // Nothing running: sleep until Add, Wake or Shutdown wakes the multi
    // handle. Otherwise wake by the earliest stall limit at the latest.
    int pollMs = INT_MAX;
    auto now = Clock::now();
    for (auto it = running_.begin(); it != running_.end();) {
      Running& r = *it->second;
      // The iterator is moved on before End erases the current entry.
      auto current = it++;
      auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - r.lastActivity).count();
      if (r.transfer->abortRequested) {
        End(current, E_ABORT);
      } else if (idle >= static_cast<long long>(r.transfer->stallMilliseconds)) {
        End(current, INET_E_CONNECTION_TIMEOUT);
      } else {
        // Example: with stallMilliseconds 5000 and 4200 ms idle, pollMs becomes 801. The +1 makes
        // the next pass find idle at or past the limit.
        pollMs = static_cast<int>(std::min<long long>(pollMs, r.transfer->stallMilliseconds - idle + 1));
      }
    }
    // Returns on socket activity, on a wakeup from Add, Wake or Shutdown, or after pollMs.
    curl_multi_poll(multi_, nullptr, 0, pollMs, nullptr);
  }
  // After a stop, every transfer still running ends with E_ABORT.
  for (auto it = running_.begin(); it != running_.end();) End(it++, E_ABORT);
}

void CurlNetwork::Begin(std::shared_ptr<UrlTransfer> transfer) {
  // Running sits on the heap, so the pointer the callbacks get stays valid when the unique_ptr
  // moves into running_.
  auto running = std::make_unique<Running>();
  running->transfer = transfer;
  running->lastActivity = Clock::now();
  CURL* easy = curl_easy_init();
  if (!easy) {
    transfer->Finish(E_OUTOFMEMORY);
    transfer->Notify();
    return;
  }
  running->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
  // Only http and https are allowed, for the first request and for every redirect.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // The empty string asks for every encoding this libcurl can decode, and the body arrives
  // decoded.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  // Without this, curl may use signals for its timeouts, which does not suit a multi-threaded
  // process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  // When the announced length is already too large, curl refuses the body up front; OnBody covers
  // bodies of unknown length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBodyBytes));
  // An empty path leaves curl with its default CA bundle.
  if (!transfer->trustedCertificates.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, transfer->trustedCertificates.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, running.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, running.get());
  bool typeGiven = false;
  bool languageGiven = false;
  for (const std::string& header : transfer->headers) {
    running->headerList = curl_slist_append(running->headerList, header.c_str());
    // These are case-insensitive prefix matches; 13 and 16 are the lengths of "content-type:" and
    // "accept-language:".
    if (strncasecmp(header.c_str(), "content-type:", 13) == 0) typeGiven = true;
    if (strncasecmp(header.c_str(), "accept-language:", 16) == 0) languageGiven = true;
  }
  // Shops answer in the language asked for, as they answer the pages.
  if (!languageGiven)
    running->headerList =
        curl_slist_append(running->headerList, (std::string("Accept-Language: ") + kAcceptLanguage).c_str());
  if (transfer->post) {
    // The size is set before the copy, so curl copies exactly that many bytes, embedded NULs
    // included, and postData need not outlive this call.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postData.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, transfer->postData.c_str());
    // Only the negotiated headers say what the body is.
    if (!typeGiven) running->headerList = curl_slist_append(running->headerList, "Content-Type:");
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, running->headerList);
  // When the handle cannot join the multi, everything is freed here; the Running record goes with
  // its unique_ptr.
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    curl_slist_free_all(running->headerList);
    curl_easy_cleanup(easy);
    transfer->Finish(E_OUTOFMEMORY);
    transfer->Notify();
    return;
  }
  // Keyed by easy handle, so curl_multi_info_read messages lead back to their record.
  running_.emplace(easy, std::move(running));
}

void CurlNetwork::End(RunningMap::iterator it, HRESULT result) {
  Running& r = *it->second;
  // A failure that already received some body still reports its status and headers; a status of 0
  // means no response arrived.
  if (SUCCEEDED(result) || r.received > 0) {
    long status = 0;
    curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status > 0) r.transfer->SetResponse(status, r.headerBlock);
  }
  // The handle is removed from the multi before it is cleaned up.
  curl_multi_remove_handle(multi_, r.easy);
  curl_easy_cleanup(r.easy);
  curl_slist_free_all(r.headerList);
  r.transfer->Finish(result);
  r.transfer->Notify();
  // The erase comes last, because it destroys r and its hold on the transfer.
  running_.erase(it);
}

}  // namespace quorla

extern "C" WINAPI_EXPORT quorla::Network* QuorlaCreateNetwork() {
  // Returns null when allocation fails or the multi handle could not be made.
  auto* network = new (std::nothrow) quorla::CurlNetwork;
  if (network && !network->Ok()) {
    delete network;
    network = nullptr;
  }
  return network;
}

// Once no network is left, right before the layer unloads this library.
extern "C" WINAPI_EXPORT void QuorlaCleanUpNetworkLibrary() {
  if (quorla::g_curlInitOk) curl_global_cleanup();
  quorla::g_curlInitOk = false;
}
