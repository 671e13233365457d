// The windowing work each turn of a thread's message loop does first.
#include "hosted_widgets_qt.h"
#include "resting_pointer.h"
#include "session_end.h"
#include "thread_ui_state.h"
#include "ui_loop.h"
#include "window_dc.h"

namespace quorla {

void RunLoopTurnWork() {
  // The user-interface thread's loop takes the end of the session from here on.
  ListenForSessionEnd();
  FlushOpenWindowDcs();
  ThreadUiState& state = CurrentUiState();
  if (!state.deferred.empty()) {
    std::vector<std::function<void()>> work;
    work.swap(state.deferred);
    for (auto& job : work) job();
  }
  // Widgets behind windows follow where their windows went meanwhile.
  PlaceHostedWidgets();
  // The window under a resting pointer changed meanwhile: it hears of it.
  MovePointerOverChanges();
}

}  // namespace quorla
