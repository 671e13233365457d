/*
 * Turns a finished download into its requester's result: DeliverBody sends the body to a new
 * buffer or to a file, as the request's delivery field chooses. PassResponseStatus copies the HTTP
 * status from the download to the result object. CompleteRequest calls both, in that order, before
 * SetResult.
 */
#include "body_delivery.h"

#include <cstring>

#include "framework/module_loader.h"
#include "kernel/binary_buffer.h"
#include "kernel/response_status.h"
#include "win/files.h"
#include "win/handles.h"

namespace {

bool DeliverToNewBuffer(IUrlMoniker* download, IUnknown** buffer) {
  IBinaryBuffer* created = nullptr;
  if (FAILED(CreateObject<IBinaryBuffer>(u"Gravik.CBinaryBuffer", &created)) || !created) return false;
  *buffer = created;
  unsigned size = download->GetDataSize();
  // The block is exactly the download's size, so one memcpy moves the whole body.
  char* block = created->Alloc(size);
  if (!block) return false;
  std::memcpy(block, download->GetData(), size);
  return true;
}

bool WriteWholeFile(IUrlMoniker* download, const std::u16string& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD size = download->GetDataSize();
  DWORD written = 0;
  // A single WriteFile carries the whole body, and a short write counts as failure through the
  // written == size check.
  BOOL ok = WriteFile(file, download->GetData(), size, &written, nullptr);
  CloseHandle(file);
  return ok && written == size;
}

}  // namespace

bool DeliverBody(const DownloadRequest& request, IUnknown** buffer) {
  *buffer = nullptr;
  // Only a download in the done state has a body; any other state fails with *buffer left null.
  if (request.download->GetState() != UrlStateDone) return false;
  if (request.delivery == DeliverToBuffer) return DeliverToNewBuffer(request.download, buffer);
  return WriteWholeFile(request.download, request.filePath);
}

void PassResponseStatus(const DownloadRequest& request) {
  if (!request.download || !request.result) return;
  IResponseStatus* from = nullptr;
  IResponseStatus* to = nullptr;
  // The status moves only when both objects answer IResponseStatus, and each interface obtained is
  // released afterwards even when the other was not found.
  if (SUCCEEDED(request.download->QueryInterface(IID_IResponseStatus, reinterpret_cast<void**>(&from))) && from &&
      SUCCEEDED(request.result->QueryInterface(IID_IResponseStatus, reinterpret_cast<void**>(&to))) && to)
    to->SetResponseStatus(from->GetResponseStatus());
  if (to) to->Release();
  if (from) from->Release();
}
