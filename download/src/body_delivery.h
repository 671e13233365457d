#pragma once
// Hands a finished download's body to its requester's chosen place: a new
// "Gravik.CBinaryBuffer", or a file written in one go.
#include "download_core.h"

// Buffer delivery: *buffer gets the new buffer whenever one could be made,
// even when the copy failed; an empty body gets no block and fails. File
// delivery: the file is created (replacing an old one) and written whole;
// an empty body makes an empty file. True on success.
bool DeliverBody(const DownloadRequest& request, IUnknown** buffer);

// Copies the final HTTP status of the request's download into its result
// object (when both answer IResponseStatus), before the result reports:
// the body of an error page is delivered like any other, and its reader
// tells them apart by the status.
void PassResponseStatus(const DownloadRequest& request);
