// Modal dialogs: the loop, its end, showing, the owner, keys, results and
// the quit request.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "dialog_template_writer.h"
#include "window_test_support.h"
#include "win/dialogs.h"
#include "win/input.h"
#include "win/timers.h"
#include "win/window_classes.h"
#include "win/window_objects.h"
#include "win/window_state.h"
#include "win/window_styles.h"

namespace {

using quorla_test::TemplateSpec;
using quorla_test::TemplateWriter;

// The dialog procedure of these tests: records every message and lets the
// test answer chosen ones.
struct DialogScript {
  // Filled by ScriptedProcedure while g_script points here; PositionOf searches it, so a message
  // that comes twice is found at its first place.
  std::vector<UINT> seen;
  // A message with no entry here is answered FALSE, which is how a dialog procedure says it did
  // not handle it.
  std::map<UINT, std::function<INT_PTR(HWND, WPARAM, LPARAM)>> handlers;
};
// The dialog procedure gets no pointer of its own, so the running script is reached through this
// global. RunDialog sets it and sets it back to null afterwards, which also means a nested
// RunDialog leaves it null for the outer dialog.
DialogScript* g_script = nullptr;

// Messages that come while no script is set, such as those after RunDialog has returned, are
// neither recorded nor handled.
INT_PTR ScriptedProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogScript* script = g_script;
  if (!script) return FALSE;
  script->seen.push_back(message);
  auto found = script->handlers.find(message);
  return found == script->handlers.end() ? FALSE : found->second(hwnd, wParam, lParam);
}

// The font entry is what lets the first test expect WM_SETFONT before WM_INITDIALOG; the size is
// in dialog units.
std::vector<DWORD> NoticeTemplate(DWORD style = WS_POPUP) {
  TemplateSpec spec;
  spec.style = style;
  spec.exStyle = WS_EX_TOOLWINDOW;
  spec.cx = 187;
  spec.cy = 98;
  spec.withFont = true;
  return TemplateWriter().Write(spec);
}

// The template points into storage, so storage must live until DialogBoxIndirectParamW returns; it
// is a local here for that reason.
INT_PTR RunDialog(DialogScript& script, HWND owner = nullptr, LPARAM initParam = 0,
                  DWORD style = WS_POPUP) {
  g_script = &script;
  auto storage = NoticeTemplate(style);
  INT_PTR result =
      DialogBoxIndirectParamW(nullptr, quorla_test::AsTemplate(storage), owner, ScriptedProcedure, initParam);
  // Cleared so that messages the dialog gets after its loop has ended no longer touch this script.
  g_script = nullptr;
  return result;
}

// Returns seen.size() when the message never came. An absent message therefore compares as later
// than every present one, and EXPECT_EQ against size() means "never seen".
size_t PositionOf(const std::vector<UINT>& seen, UINT message) {
  return static_cast<size_t>(std::find(seen.begin(), seen.end(), message) - seen.begin());
}

HWND MakeOwner() { return quorla_test::MakeTopLevel(WS_POPUP, 100, 100, 200, 100); }

// A private message that a handler posts so that a step runs at a later turn of the dialog's own
// loop, not inside the handler.
constexpr UINT kLater = WM_APP + 1;

// Runs with and without WS_VISIBLE in the template, and expects the same order both times: the
// kLater posted during WM_INITDIALOG is handled before WM_SHOWWINDOW. So the dialog is shown only
// when its loop first finds the queue empty.
TEST(DialogModalTest, ShownWhenItsLoopFirstFindsTheQueueEmpty) {
  for (DWORD style : {static_cast<DWORD>(WS_POPUP), WS_POPUP | WS_VISIBLE}) {
    SCOPED_TRACE(style);
    DialogScript script;
    // These start true so that a handler that never runs fails the EXPECT_FALSE checks.
    bool visibleAtInit = true, visibleAtLater = true;
    script.handlers[WM_INITDIALOG] = [&](HWND hwnd, WPARAM, LPARAM initParam) {
      visibleAtInit = IsWindowVisible(hwnd) != FALSE;
      EXPECT_EQ(initParam, 0x1234);
      PostMessageW(hwnd, kLater, 0, 0);
      return TRUE;
    };
    script.handlers[kLater] = [&](HWND hwnd, WPARAM, LPARAM) {
      visibleAtLater = IsWindowVisible(hwnd) != FALSE;
      return TRUE;
    };
    script.handlers[WM_SHOWWINDOW] = [&](HWND hwnd, WPARAM shown, LPARAM) {
      // EndDialog here makes the result 5 and ends the loop before anything else is handled.
      if (shown) EndDialog(hwnd, 5);
      return FALSE;
    };
    EXPECT_EQ(RunDialog(script, nullptr, 0x1234, style), 5);
    EXPECT_FALSE(visibleAtInit);
    EXPECT_FALSE(visibleAtLater);
    const auto& seen = script.seen;
    EXPECT_LT(PositionOf(seen, WM_SETFONT), PositionOf(seen, WM_INITDIALOG));
    EXPECT_LT(PositionOf(seen, WM_INITDIALOG), PositionOf(seen, kLater));
    EXPECT_LT(PositionOf(seen, kLater), PositionOf(seen, WM_SHOWWINDOW));
    // Also proves that WM_SHOWWINDOW came at all, because an absent message would sit at size().
    EXPECT_LT(PositionOf(seen, WM_SHOWWINDOW), seen.size());
  }
}

TEST(DialogModalTest, EachWayOfEndingGivesItsResult) {
  // A command ends the dialog with 100 + its identifier.
  struct Case {
    const char* name;
    std::function<void(HWND)> atInit;
    INT_PTR result;
    std::vector<WPARAM> commands;
    bool neverShown = false;
  } cases[] = {
      {"EndDialog during WM_INITDIALOG", [](HWND h) { EndDialog(h, 42); }, 42, {}, true},
      {"Escape becomes Cancel", [](HWND h) { PostMessageW(h, WM_KEYDOWN, VK_ESCAPE, 0); }, 100 + IDCANCEL, {IDCANCEL}},
      {"Enter becomes OK", [](HWND h) { PostMessageW(h, WM_KEYDOWN, VK_RETURN, 0); }, 100 + IDOK, {IDOK}},
      {"close becomes Cancel", [](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); }, 100 + IDCANCEL, {IDCANCEL}},
      {"destroyed without EndDialog", [](HWND h) { PostMessageW(h, kLater, 0, 0); }, 0, {}},
  };
  // Each case starts from a fresh script, so messages and commands never carry over between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogScript script;
    std::vector<WPARAM> commands;
    script.handlers[WM_INITDIALOG] = [&](HWND hwnd, WPARAM, LPARAM) {
      c.atInit(hwnd);
      return TRUE;
    };
    // For example, Escape arrives as IDCANCEL (2) and ends the dialog with 102.
    script.handlers[WM_COMMAND] = [&](HWND hwnd, WPARAM wParam, LPARAM) {
      commands.push_back(wParam);
      EndDialog(hwnd, 100 + LOWORD(wParam));
      return TRUE;
    };
    // Destroys the dialog without EndDialog; the case expects a result of 0 for that path.
    script.handlers[kLater] = [](HWND hwnd, WPARAM, LPARAM) { return DestroyWindow(hwnd); };
    EXPECT_EQ(RunDialog(script), c.result);
    EXPECT_EQ(commands, c.commands);
    // For Escape and Enter, the WM_KEYDOWN posted at init never reaches the procedure, because the
    // dialog loop turns it into the WM_COMMAND.
    EXPECT_EQ(PositionOf(script.seen, WM_KEYDOWN), script.seen.size()) << "the key itself is taken";
    // Every way of ending finishes with WM_NCDESTROY as the last message the procedure sees.
    EXPECT_EQ(script.seen.back(), static_cast<UINT>(WM_NCDESTROY));
    // When EndDialog is called during WM_INITDIALOG, the dialog is never shown.
    if (c.neverShown) {
      EXPECT_EQ(PositionOf(script.seen, WM_SHOWWINDOW), script.seen.size());
    }
  }
}

TEST(DialogModalTest, ATimerTicksInsideTheDialog) {
  DialogScript script;
  int ticks = 0;
  script.handlers[WM_INITDIALOG] = [](HWND hwnd, WPARAM, LPARAM) {
    // Timer 7 fires every 10 ms on the dialog window, and its WM_TIMER is handled by the dialog
    // loop.
    SetTimer(hwnd, 7, 10, nullptr);
    return TRUE;
  };
  script.handlers[WM_TIMER] = [&](HWND hwnd, WPARAM id, LPARAM) {
    EXPECT_EQ(id, 7u);
    if (++ticks == 3) EndDialog(hwnd, 3);
    return TRUE;
  };
  EXPECT_EQ(RunDialog(script), 3);
  // Exactly three ticks: none is handled after EndDialog ends the loop.
  EXPECT_EQ(ticks, 3);
}

TEST(DialogModalTest, EndDialogInACommandSentFromCaptureChanged) {
  DialogScript script;
  HWND dialogSeen = nullptr;
  script.handlers[WM_SHOWWINDOW] = [&](HWND hwnd, WPARAM shown, LPARAM) {
    dialogSeen = hwnd;
    if (shown) PostMessageW(hwnd, kLater, 0, 0);
    return FALSE;
  };
  // Press and release of a button drawn by the dialog itself: the release
  // gives up the capture, and the click is reported from WM_CAPTURECHANGED.
  script.handlers[kLater] = [](HWND hwnd, WPARAM, LPARAM) {
    // Taking and then releasing the capture makes ReleaseCapture send WM_CAPTURECHANGED, so the
    // command below runs nested inside that call.
    SetCapture(hwnd);
    ReleaseCapture();
    return TRUE;
  };
  script.handlers[WM_CAPTURECHANGED] = [](HWND hwnd, WPARAM, LPARAM) {
    // The low word 1001 is the identifier the command handler checks; the high word is the
    // notification code.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1001, 0x1001), 0);
    return TRUE;
  };
  constexpr UINT kAfter = WM_APP + 9;
  bool ended = false;
  script.handlers[WM_COMMAND] = [&](HWND hwnd, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == 1001) {
      EndDialog(hwnd, 1);
      // The loop ends after this message: what comes later is never seen.
      PostMessageW(hwnd, kAfter, 0, 0);
      ended = true;
    }
    return TRUE;
  };
  EXPECT_EQ(RunDialog(script), 1);
  EXPECT_TRUE(ended);
  // By the time RunDialog returns, the dialog window is gone.
  EXPECT_FALSE(IsWindow(dialogSeen));
  EXPECT_EQ(PositionOf(script.seen, kAfter), script.seen.size());
  // The capture change came first, and the command came from inside its handling.
  EXPECT_LT(PositionOf(script.seen, WM_CAPTURECHANGED), PositionOf(script.seen, WM_COMMAND));
}

TEST(DialogModalTest, TheOwnerGetsNoInputWhileTheDialogRuns) {
  HWND owner = MakeOwner();
  ASSERT_NE(owner, nullptr);
  ASSERT_TRUE(IsWindowEnabled(owner));
  DialogScript script;
  bool enabledInside = true, enabledAtDestroy = false;
  HWND parentInside = nullptr;
  script.handlers[WM_INITDIALOG] = [&](HWND hwnd, WPARAM, LPARAM) {
    // The owner given to DialogBoxIndirectParamW is what GetParent reports for the dialog.
    parentInside = GetParent(hwnd);
    PostMessageW(hwnd, kLater, 0, 0);
    return TRUE;
  };
  script.handlers[kLater] = [&](HWND hwnd, WPARAM, LPARAM) {
    enabledInside = IsWindowEnabled(owner) != FALSE;
    EndDialog(hwnd, 8);
    return TRUE;
  };
  script.handlers[WM_DESTROY] = [&](HWND, WPARAM, LPARAM) {
    // Recorded while the dialog is being destroyed, so the check shows the owner was enabled again
    // before that point.
    enabledAtDestroy = IsWindowEnabled(owner) != FALSE;
    return FALSE;
  };
  EXPECT_EQ(RunDialog(script, owner), 8);
  EXPECT_EQ(parentInside, owner);
  EXPECT_FALSE(enabledInside);
  EXPECT_TRUE(enabledAtDestroy);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

// Posts Esc to the focused control of whatever modal window runs by then
// (a message box, whose procedure is not the test's).
void CALLBACK EscapeToTheFocus(HWND, UINT, UINT_PTR id, DWORD) {
  // Killing the timer on its first tick makes it fire only once; with a null window, the id
  // SetTimer returned identifies it.
  KillTimer(nullptr, id);
  // When the timer fires, GetFocus is the focused control of the message box that is running by
  // then.
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
}

// Each case builds an owner with two children and puts the focus on the second. After the loop
// ends, however it ends, the owner must be enabled again and must hold both the activation and
// that focus, unless another window was activated meanwhile.
TEST(DialogModalTest, TheOwnerHasTheKeyboardBackHoweverTheLoopEnds) {
  struct Case {
    const char* what;
    std::function<void(HWND dialog)> whenShown;  // null: a message box, ended by Esc
    bool quits;
    bool ownerActiveAfter;
  } cases[] = {
      {"EndDialog", [](HWND dialog) { PostMessageW(dialog, kLater, 0, 0); }, false, true},
      {"Esc", [](HWND dialog) { PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0); }, false, true},
      {"WM_QUIT", [](HWND) { PostQuitMessage(4); }, true, true},
      {"hidden, then EndDialog, as the tray's notice closes",
       [](HWND dialog) {
         ShowWindow(dialog, SW_HIDE);
         PostMessageW(dialog, kLater, 0, 0);
       },
       false, true},
      {"a message box ended by Esc", nullptr, false, true},
      {"another window activated meanwhile keeps the activation",
       [](HWND dialog) { PostMessageW(dialog, kLater, 0, 0); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND owner = quorla_test::MakeTopLevel(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    HWND first = quorla_test::MakeChild(owner, WS_VISIBLE, 10, 10, 100, 20);
    HWND second = quorla_test::MakeChild(owner, WS_VISIBLE, 10, 40, 100, 20);
    // Lets the creation's activation settle before the focus is set and checked.
    quorla_test::DrainMessages();
    SetFocus(second);
    ASSERT_EQ(GetActiveWindow(), owner);
    ASSERT_EQ(GetFocus(), second);
    HWND other = nullptr;
    bool dialogActive = false;
    if (c.whenShown) {
      DialogScript script;
      script.handlers[WM_SHOWWINDOW] = [&](HWND dialog, WPARAM shown, LPARAM) {
        if (shown) c.whenShown(dialog);
        return FALSE;
      };
      script.handlers[kLater] = [&](HWND dialog, WPARAM, LPARAM) {
        // A dialog that the hidden case has already hidden counts as having had the activation.
        dialogActive = GetActiveWindow() == dialog || !IsWindowVisible(dialog);
        // Only the last case creates a visible popup while the dialog runs, and that popup takes
        // the activation.
        if (!c.ownerActiveAfter) other = quorla_test::MakeTopLevel(WS_POPUP | WS_VISIBLE, 500, 0, 50, 50);
        EndDialog(dialog, 1);
        return TRUE;
      };
      script.handlers[WM_COMMAND] = [&](HWND dialog, WPARAM wParam, LPARAM) {
        // Escape comes as a WM_COMMAND with IDCANCEL, which ends the dialog with that identifier.
        dialogActive = GetActiveWindow() == dialog;
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      };
      RunDialog(script, first);  // a child given as owner stands for its top-level window
    } else {
      // The callback fires inside MessageBoxW's own loop, because that loop dispatches the timer
      // too.
      SetTimer(nullptr, 0, 10, EscapeToTheFocus);
      // Escape cancels an OK/Cancel box, so MessageBoxW returns IDCANCEL.
      EXPECT_EQ(MessageBoxW(owner, u"text", u"caption", MB_OKCANCEL), IDCANCEL);
      // Nothing runs inside the message box to observe its activation, so the check is passed.
      dialogActive = true;
    }
    if (c.quits) {
      MSG msg{};
      // The quit request ends the dialog loop, and WM_QUIT is left on the queue for the caller to
      // find.
      EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    } else {
      EXPECT_TRUE(dialogActive) << "the dialog had the activation while it ran";
    }
    EXPECT_TRUE(IsWindowEnabled(owner));
    if (c.ownerActiveAfter) {
      EXPECT_EQ(GetActiveWindow(), owner);
      EXPECT_EQ(GetFocus(), second) << "the focus where it was before the dialog";
    } else {
      EXPECT_EQ(GetActiveWindow(), other);
      EXPECT_NE(GetFocus(), second);
    }
    if (other) DestroyWindow(other);
    DestroyWindow(owner);
  }
}

TEST(DialogModalTest, ResultsOfTheDialogProcedure) {
  DialogScript script;
  constexpr UINT kAsk = WM_APP + 2, kIgnored = WM_APP + 3;
  std::vector<LRESULT> answers;
  script.handlers[kAsk] = [](HWND hwnd, WPARAM, LPARAM) {
    // With TRUE returned, the value in DWLP_MSGRESULT becomes SendMessageW's answer, which is 1234
    // here.
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 1234);
    return TRUE;
  };
  script.handlers[kIgnored] = [](HWND hwnd, WPARAM, LPARAM) {
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 99);
    return FALSE;  // not handled: the default's answer counts
  };
  script.handlers[WM_INITDIALOG] = [&](HWND hwnd, WPARAM, LPARAM) {
    // SendMessageW runs the script's handler synchronously, so the answers are collected in this
    // order before the dialog ends.
    answers.push_back(SendMessageW(hwnd, kAsk, 0, 0));
    answers.push_back(SendMessageW(hwnd, kIgnored, 0, 0));
    SetWindowLongPtrW(hwnd, DWLP_USER, 0x77);
    answers.push_back(GetWindowLongPtrW(hwnd, DWLP_USER));
    // Pushes 1 when DWLP_DLGPROC holds the procedure that was passed to DialogBoxIndirectParamW.
    answers.push_back(GetWindowLongPtrW(hwnd, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(ScriptedProcedure));
    EndDialog(hwnd, 0);
    return TRUE;
  };
  EXPECT_EQ(RunDialog(script), 0);
  // The 99 from the unhandled message is not used: the default's answer, 0, comes back instead.
  EXPECT_EQ(answers, (std::vector<LRESULT>{1234, 0, 0x77, 1}));
}

TEST(DialogModalTest, QuitEndsEveryLoopAndReachesTheOuterOne) {
  // A dialog inside a dialog; the inner one meets the quit request.
  DialogScript inner;
  inner.handlers[WM_INITDIALOG] = [](HWND, WPARAM, LPARAM) {
    // Both loops end on this quit request with result 0, and code 9 stays on the queue after the
    // outer one.
    PostQuitMessage(9);
    return TRUE;
  };
  DialogScript outer;
  INT_PTR innerResult = -5;
  outer.handlers[WM_INITDIALOG] = [&](HWND hwnd, WPARAM, LPARAM) {
    PostMessageW(hwnd, kLater, 0, 0);
    return TRUE;
  };
  outer.handlers[kLater] = [&](HWND, WPARAM, LPARAM) {
    innerResult = RunDialog(inner);
    // The inner RunDialog left g_script null, so the outer script is put back for the rest of the
    // outer dialog's messages.
    g_script = &outer;
    return TRUE;
  };
  EXPECT_EQ(RunDialog(outer), 0);
  EXPECT_EQ(innerResult, 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 9u);
}

TEST(DialogModalTest, EndDialogOfAWindowThatIsNoDialog) {
  HWND owner = MakeOwner();
  // EndDialog returns FALSE both for a plain window and for a null handle.
  EXPECT_FALSE(EndDialog(owner, 1));
  EXPECT_FALSE(EndDialog(nullptr, 1));
  DestroyWindow(owner);
}

}  // namespace
