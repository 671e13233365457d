// The ending signals reach the user-interface thread through Qt's event
// processing, which watches the signals' pipe; the session then ends at the
// next turn of whatever message loop the thread is in.
#include <QSocketNotifier>
#include <atomic>

#include "end_signals.h"
#include "message_queue.h"
#include "session_end.h"
#include "ui_loop.h"
#include "win/messages.h"

namespace quorla {

void ListenForSessionEnd() {
  static std::atomic<bool> listening{false};
  if (listening.load(std::memory_order_acquire) || !ThreadRunsQt()) return;
  listening.store(true, std::memory_order_release);
  const int fd = ListenForEndSignals();
  if (fd < 0) return;
  // Lives as long as the process: the end of the session is its end.
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [fd, notifier] {
    const int number = TakeEndSignal(fd);
    if (!number) return;
    notifier->setEnabled(false);
    CurrentThreadQueue()->PostTask([number] { EndSessionOfThread(ENDSESSION_LOGOFF, 128 + number); });
  });
}

}  // namespace quorla
