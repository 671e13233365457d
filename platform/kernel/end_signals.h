#pragma once
// The signals that ask a program to end (SIGTERM, SIGHUP, SIGINT), turned
// into something a thread's loop can take: the handler only writes the
// signal's number as one byte to a pipe (nothing else is safe in it). The
// first such signal starts the end; one that comes while the end goes on
// (a hanging save, a loop that does not come round) ends the process at
// once with 128 + its number, as the host's default would. A process forked
// without a new program gets the host's default back.
namespace quorla {

// Installs the handlers, once per process; the pipe's reading end (not
// blocking, closed on exec), or -1 when it cannot be made (then the signals
// keep the host's default).
int ListenForEndSignals();
// The signal waiting on the pipe, taken; 0 when none.
int TakeEndSignal(int fd);

}  // namespace quorla
