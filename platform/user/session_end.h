#pragma once
// The end of the session for the user-interface thread, as the platform's
// log-off brings it (see WM_QUERYENDSESSION in win/messages.h): the
// front end, which speaks in messages, and the listener that starts it
// when an ending signal comes.
#include "win/types.h"

namespace quorla {

// Sends WM_QUERYENDSESSION (0, reason), then WM_ENDSESSION (TRUE, reason)
// to each top-level window of the calling thread that still exists, then
// ends the process with exitCode. A window's handler may end the process
// itself, and then nothing after it runs.
[[noreturn]] void EndSessionOfThread(LPARAM reason, int exitCode);

// On the thread that runs Qt, the first time it is called there: listens
// for the ending signals and, when one comes, has this thread's loop end
// the session at its next turn. Elsewhere, and afterwards, nothing.
void ListenForSessionEnd();

}  // namespace quorla
