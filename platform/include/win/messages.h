#pragma once
// Window and thread messages. Every thread that uses messages has one queue
// (made on first use; CreateThread's threads have one from the start).
// Posting never waits. SendMessageW to a window of another thread waits for
// the reply, and meanwhile handles messages sent to the waiting thread, so two
// threads that send to each other do not lock up. GetMessageW, PeekMessageW
// and MsgWaitForMultipleObjects handle messages sent to their thread as well.
// Code that posts does not care whether the receiving thread runs this
// layer's loop or a Qt event loop.
#include "win/geometry.h"
#include "win/types.h"

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

// Message numbers. The window-on-screen messages' parameters are told in
// win/window_state.h, win/painting.h, win/input.h and win/timers.h.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
// Sent by a control to its parent before it draws (wParam the DC, lParam the
// control): the brush to paint its background with, or 0 for the default.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_PRINTCLIENT = 0x0318;
// The session ends. Signals that ask a program to end (SIGTERM, SIGHUP as
// at a log-out, SIGINT from a terminal) reach the user-interface thread as
// the platform's log-off: WM_QUERYENDSESSION (0, lParam) and then
// WM_ENDSESSION (TRUE, lParam) are sent to each of its top-level windows,
// from its message loop (whichever loop it is in). The answer to the query
// does not hold the end back: a signal cannot be refused. A program does
// its exit in WM_ENDSESSION and ends itself there; once every window has
// had it, the layer ends whatever is left with exit code 128 + the
// signal's number. A second such signal while that goes on ends the
// process at once with the same code (nothing else runs). Nothing is
// delivered before the thread's first message loop turn, nor while it does
// not take messages. lParam is ENDSESSION_LOGOFF.
constexpr LPARAM ENDSESSION_CLOSEAPP = 0x00000001;
constexpr LPARAM ENDSESSION_CRITICAL = 0x40000000;
constexpr LPARAM ENDSESSION_LOGOFF = static_cast<LPARAM>(0x80000000u);

constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Packing two 16-bit words into a parameter and reading them back. The
// coordinate readers sign-extend, so points left of or above a window's
// client area (under capture) come back negative.
constexpr WORD LOWORD(ULONG_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(ULONG_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return MAKELPARAM(low, high); }
constexpr DWORD MAKELONG(WORD low, WORD high) { return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16); }
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<SHORT>(LOWORD(static_cast<ULONG_PTR>(value))); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<SHORT>(HIWORD(static_cast<ULONG_PTR>(value))); }

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

constexpr DWORD QS_KEY = 0x0001;
constexpr DWORD QS_MOUSEMOVE = 0x0002;
constexpr DWORD QS_MOUSEBUTTON = 0x0004;
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_PAINT = 0x0020;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_HOTKEY = 0x0080;
constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY;
constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr DWORD QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

constexpr DWORD ERROR_MESSAGE_SYNC_ONLY = 1159;
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;

// hwnd null posts a thread message to the calling thread. FALSE with
// ERROR_INVALID_WINDOW_HANDLE for a window that is gone. A window of another
// process of the user takes only messages whose parameters are numbers
// (WM_NULL, WM_CLOSE, WM_QUIT, WM_COMMAND, and WM_USER up to 0xFFFF; others
// fail with ERROR_MESSAGE_SYNC_ONLY); when its process does not take them in
// for a second, the post fails with ERROR_NOT_ENOUGH_QUOTA.
WINAPI_EXPORT BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE with ERROR_INVALID_THREAD_ID when the thread has no queue.
WINAPI_EXPORT BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// 0 when the window is gone or its thread ends before replying.
WINAPI_EXPORT LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// hwnd null: every message of the thread; (HWND)-1: thread messages only;
// a window: that window's messages. min = max = 0: every message number.
WINAPI_EXPORT BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT removeFlags);
// GetMessageW and PeekMessageW take, in this order: messages sent from
// other threads (handled, not returned), posted messages, input, the quit
// request, WM_PAINT for a visible window whose update region is not empty,
// and WM_TIMER for a timer that is due. WM_PAINT and WM_TIMER are made only
// when nothing else is there, so neither piles up. On the thread that runs
// Qt, waiting keeps Qt's event processing going.
//
// 0 for WM_QUIT, -1 for a bad window filter, else nonzero.
WINAPI_EXPORT BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max);
// Posts WM_CHAR (WM_SYSCHAR for WM_SYSKEYDOWN) for each character a
// WM_KEYDOWN taken from the queue typed; TRUE for key-down messages, FALSE
// for everything else.
WINAPI_EXPORT BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of the message's window when that window belongs to
// the calling thread; its result, or 0. An exception thrown by the procedure
// passes through to the caller.
WINAPI_EXPORT LRESULT DispatchMessageW(const MSG* msg);
WINAPI_EXPORT void PostQuitMessage(int exitCode);

// As WaitForMultipleObjects, and WAIT_OBJECT_0 + count as soon as the queue
// holds a message of the kinds in wakeMask (QS_POSTMESSAGE: posted messages
// and the quit request; QS_SENDMESSAGE: messages sent from other threads,
// handled by the next PeekMessageW or GetMessageW). Sent messages outside the
// mask are handled during the wait. count may be 0. Waiting for all objects
// together with messages is not offered (ERROR_INVALID_PARAMETER).
WINAPI_EXPORT DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                              DWORD wakeMask);
