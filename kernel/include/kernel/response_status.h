#pragma once
// IResponseStatus: the HTTP status of a download's final response, after
// any redirects; 0 while none has come (or when the transfer failed before
// one). The download object ("Gravik.CUrlMoniker") answers it with what its
// transfer received; the completion record ("Gravik.CFAsyncResult") keeps
// the status the download queue copies into it before it reports the
// completion. A download delivers the body of any response, a shop's error
// page too, so a reader that wants the page it asked for looks here.
#include "win/base.h"

// {6A1C0E55-3B7D-4F1E-9C2A-8D5E4B7F1A05}
QUORLA_DEFINE_GUID(IID_IResponseStatus, 0x6a1c0e55, 0x3b7d, 0x4f1e, 0x9c, 0x2a, 0x8d, 0x5e, 0x4b, 0x7f, 0x1a, 0x05);

class IResponseStatus : public IUnknown {
 public:
  virtual DWORD GetResponseStatus() = 0;
  // E_NOTIMPL on a download object, whose status comes from its transfer.
  virtual HRESULT SetResponseStatus(DWORD status) = 0;

 protected:
  ~IResponseStatus() = default;
};
QUORLA_INTERFACE_ID(IResponseStatus, IID_IResponseStatus);

// Whether a status is a success (2xx): the body is the page asked for.
inline bool IsSuccessStatus(DWORD status) { return status >= 200 && status <= 299; }
