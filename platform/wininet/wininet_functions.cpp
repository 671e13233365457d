// The internet functions over the URL download's transfer code: each session
// runs its downloads on a network thread of its own, and the calling thread
// waits on the transfer itself, so no message loop is needed anywhere.
#include <strings.h>

#include <cstring>
#include <memory>
#include <string>

#include "internet_handles.h"
#include "network.h"
#include "url_transfer.h"
#include "utf.h"
#include "win/last_error.h"
#include "win/urlmon.h"
#include "win/wininet.h"

namespace quorla {
namespace {

constexpr DWORD kAllowedOpenFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_TRANSFER_BINARY;
constexpr DWORD kStatusQuery = HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER;
constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;

// Maps a transfer's failure to an internet error; any result not listed becomes
// ERROR_INTERNET_CONNECTION_ABORTED.
DWORD ErrorOfTransfer(HRESULT result) {
  switch (result) {
    case INET_E_UNKNOWN_PROTOCOL:
      return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case INET_E_INVALID_URL:
      return ERROR_INTERNET_INVALID_URL;
    case INET_E_RESOURCE_NOT_FOUND:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case INET_E_CANNOT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case INET_E_REDIRECT_FAILED:
      return ERROR_HTTP_REDIRECT_FAILED;
    case INET_E_CONNECTION_TIMEOUT:
      return ERROR_INTERNET_TIMEOUT;
    case E_ABORT:
      return ERROR_INTERNET_OPERATION_CANCELLED;
    case E_OUTOFMEMORY:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_INTERNET_CONNECTION_ABORTED;
  }
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

template <typename Kind>
std::shared_ptr<Kind> HandleOf(HINTERNET handle) {
  // Holding the returned pointer keeps the object alive for the whole call, even if another thread
  // closes the handle meanwhile.
  std::shared_ptr<InternetHandle> found = FindInternetHandle(handle);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto typed = std::dynamic_pointer_cast<Kind>(found);
  // A live handle of the other kind, such as a download passed where a session is expected, fails
  // with its own error.
  if (!typed) SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  return typed;
}

}  // namespace
}  // namespace quorla

using quorla::InternetDownload;
using quorla::InternetSession;

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR, DWORD flags) {
  // Only the preconfigured access type with no flags is accepted; a null or empty proxy is
  // allowed, and any named proxy is refused.
  if (accessType != INTERNET_OPEN_TYPE_PRECONFIG || (proxy && *proxy) || flags != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto session = std::make_shared<InternetSession>();
  if (agent) session->agent = quorla::Utf16ToUtf8(agent);
  session->network = quorla::NewNetwork();
  if (!session->network) {
    SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
    return nullptr;
  }
  return quorla::RegisterInternetHandle(std::move(session));
}

HINTERNET InternetOpenUrlW(HINTERNET sessionHandle, LPCWSTR url, LPCWSTR headers, DWORD, DWORD flags,
                           DWORD_PTR context) {
  auto session = quorla::HandleOf<InternetSession>(sessionHandle);
  if (!session) return nullptr;
  // Checked after the handle, so a bad handle reports its handle error even when the arguments are
  // also wrong; any headers pointer, even an empty one, is refused.
  if (!url || headers || (flags & ~quorla::kAllowedOpenFlags)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto transfer = std::make_shared<quorla::UrlTransfer>();
  transfer->url = quorla::Utf16ToUtf8(url);
  // Only http and https are fetched; any other scheme is refused here, before anything reaches the
  // network.
  if (!quorla::StartsWithNoCase(transfer->url, "http://") && !quorla::StartsWithNoCase(transfer->url, "https://")) {
    SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return nullptr;
  }
  // A header line cannot carry a line break: such an agent is not sent.
  if (!session->agent.empty() && session->agent.find_first_of("\r\n") == std::string::npos) {
    transfer->headers.push_back("User-Agent: " + session->agent);
  }
  // The limits and certificates in force at the moment of opening are copied into the transfer, so
  // a later change of limits does not affect a download already open.
  transfer->stallMilliseconds = quorla::CurrentStallLimit();
  transfer->maxBodyBytes = quorla::CurrentBodyLimit();
  transfer->trustedCertificates = quorla::CurrentTrustedCertificates();

  auto download = std::make_shared<InternetDownload>();
  download->transfer = transfer;
  download->network = session->network;
  download->context = context;
  session->network->Add(transfer);
  // Blocks the calling thread until the response is known or the transfer fails, since the
  // session's network thread runs the transfer.
  transfer->WaitForResponse();
  const quorla::TransferSnapshot snapshot = transfer->Snapshot();
  // No response, for example a refused connection, means no handle is returned, and the transfer's
  // result becomes the open's error.
  if (!snapshot.responseKnown) {
    SetLastError(quorla::ErrorOfTransfer(snapshot.result));
    return nullptr;
  }
  return quorla::RegisterInternetHandle(std::move(download));
}

BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, LPVOID buffer, DWORD* bufferLength, DWORD*) {
  auto download = quorla::HandleOf<InternetDownload>(request);
  if (!download) return FALSE;
  if (infoLevel != quorla::kStatusQuery) {
    SetLastError(ERROR_HTTP_INVALID_QUERY_REQUEST);
    return FALSE;
  }
  // Checked before the buffer, because a short or missing buffer writes the size it needs through
  // this pointer.
  if (!bufferLength) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A short or missing buffer learns the size of a DWORD, so a caller can retry with a buffer that
  // large.
  if (!buffer || *bufferLength < sizeof(DWORD)) {
    *bufferLength = sizeof(DWORD);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const quorla::TransferSnapshot snapshot = download->transfer->Snapshot();
  if (!snapshot.responseKnown) {
    SetLastError(quorla::ERROR_HTTP_HEADER_NOT_FOUND);
    return FALSE;
  }
  const DWORD status = static_cast<DWORD>(snapshot.status);
  std::memcpy(buffer, &status, sizeof status);
  *bufferLength = sizeof(DWORD);
  return TRUE;
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD toRead, DWORD* read) {
  // Zeroed before any check, so a failed call or the end of the body leaves a zero count.
  if (read) *read = 0;
  auto download = quorla::HandleOf<InternetDownload>(file);
  if (!download) return FALSE;
  if (!buffer || !read || toRead == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // E_PENDING means the data it waited for was not there yet, so it waits again; the loop ends
  // only on data, the end of the body, or an error.
  for (;;) {
    download->transfer->WaitForData();
    ULONG got = 0;
    const HRESULT result = download->transfer->Read(buffer, toRead, &got);
    if (result == S_OK) {
      *read = got;
      return TRUE;
    }
    // End of body: success with a count of zero, the same signal Fetch in the tests stops on.
    if (result == S_FALSE) return TRUE;
    if (result != E_PENDING) {
      SetLastError(quorla::ErrorOfTransfer(result));
      return FALSE;
    }
  }
}

BOOL InternetCloseHandle(HINTERNET handle) {
  // Removing the value from the table makes any second close of the same handle fail with
  // ERROR_INVALID_HANDLE.
  if (!quorla::UnregisterInternetHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
