#pragma once
// The engine made ready ahead of the first page. A program that shows its
// window first and asks for its first page a moment later (the browser opens
// its first tab from a start timer) prepares the engine meanwhile: its
// profile, and one page whose page process is started. The first control
// made afterwards takes that page over and only navigates.
//
// Thread that runs Qt only. A page that no control takes is kept until the
// process ends, and its page process ends with the process.
namespace quorla {

class WebPage;

// Prepares at the next turn of the loop, after what is queued now (a window's
// first paint); nothing when a page is prepared or being prepared already.
void PrepareEngineSoon();

// The prepared page, for the caller to own and attach to; null when none
// is prepared.
WebPage* TakePreparedPage();

}  // namespace quorla
