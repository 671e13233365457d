/*
 * Tests an edit control that the layer shows through a hosted QLineEdit. Panel makes a top-level
 * parent with one edit and subclasses it with RecordingEdit, so every message reaching the
 * control's own procedure lands in editSeen, while the parent's WM_COMMAND handler records the
 * edit's EN_ codes. Input comes in as Qt events, sent to Qt's focus widget or to the widget under
 * a point, and then the message loop is drained so the messages the layer makes from them run
 * before the checks. The globals g_editSeen, g_editProc and g_afterPress belong to the Panel that
 * is alive at the time; each test builds its panels one after another.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>
#include <cstring>
#include <string>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "edit_balloon.h"
#include "hosted_widgets_qt.h"
#include "window_access.h"
#include "window_test_support.h"
#include "win/edit.h"
#include "win/monitors.h"
#include "win/shell_autocomplete.h"
#include "win/time.h"
#include "win/waits.h"

namespace {

using quorla_test::Seen;
using quorla_test::WindowLog;

// The identifier given to the edit as its HMENU; the second edit in the focus test uses kId + 1.
constexpr int kId = 1031;

// Holds at most 255 characters plus the terminator. GetWindowTextW returns the count copied
// without the terminator, and that count is the string's length.
std::u16string TextOf(HWND hwnd) {
  WCHAR buffer[256] = {};
  int n = GetWindowTextW(hwnd, buffer, 256);
  return std::u16string(buffer, static_cast<size_t>(n));
}

// Start and end are character offsets; when they are equal there is only a caret and no selection.
std::pair<int, int> SelectionOf(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

// What the edit's own procedure got, through a subclass in front of it.
std::vector<Seen>* g_editSeen = nullptr;
// The procedure the subclass replaced. RecordingEdit hands every message on to it, so the edit
// behaves as it would without the subclass.
WNDPROC g_editProc = nullptr;
// Runs inside the subclass right after the control's default handling of a
// left press, as a hint edit's handler does.
std::function<void(HWND)> g_afterPress;

// The message is recorded before it is handed on, so a message sent during that handling is
// recorded after the one that caused it.
LRESULT CALLBACK RecordingEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_editSeen) g_editSeen->push_back(Seen{hwnd, message, wParam, lParam});
  LRESULT result = CallWindowProcW(g_editProc, hwnd, message, wParam, lParam);
  // Runs after the default handling of the press has returned, so the hook sees the focus and
  // caret that handling set.
  if (message == WM_LBUTTONDOWN && g_afterPress) g_afterPress(hwnd);
  return result;
}

// A parent on screen at (0,0)-(300,100) with an edit at (10,10)-(210,34).
struct Panel {
  WindowLog log;
  std::vector<Seen> editSeen;
  std::vector<WORD> notifications;  // EN_* codes, in order
  HWND parent = nullptr, edit = nullptr;

  explicit Panel(DWORD style = ES_AUTOHSCROLL) {
    g_editSeen = &editSeen;
    // Only notifications whose lParam is this edit count; HIWORD(wParam) carries the EN_ code.
    log.handlers[WM_COMMAND] = [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (reinterpret_cast<HWND>(lParam) == edit) notifications.push_back(HIWORD(wParam));
      return 0;
    };
    parent = quorla_test::MakeTopLevel(WS_POPUP | WS_VISIBLE, 0, 0, 300, 100);
    edit = Make(style, 10, 10, 200, 24, kId);
    // SetWindowLongPtrW returns the previous procedure, which is kept so RecordingEdit can hand
    // every message on to it.
    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingEdit)));
    quorla_test::DrainMessages();
    // Moving the focus to the parent and clearing the records after it means no test counts the
    // messages of creation or of the first focus.
    SetFocus(parent);
    quorla_test::DrainMessages();
    notifications.clear();
    editSeen.clear();
  }
  ~Panel() {
    // Cleared first so the globals no longer point into this panel's vectors after it is gone;
    // destroying the parent destroys the edit with it.
    g_editSeen = nullptr;
    g_afterPress = nullptr;
    DestroyWindow(parent);
    quorla_test::DrainMessages();
  }

  HWND Make(DWORD style, int x, int y, int w, int h, int id) {
    // Each edit made this way is a child of the parent, and its id is passed through the HMENU
    // argument.
    return CreateWindowExW(0, WC_EDITW, u"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }

  // Gives the edit the focus; what that told the parent is forgotten.
  void Focus() {
    SetFocus(edit);
    quorla_test::DrainMessages();
    notifications.clear();
  }

  QLineEdit* Field(HWND hwnd = nullptr) const {
    // Returns null when the edit hosts no widget, or a widget that is not a QLineEdit.
    return qobject_cast<QLineEdit*>(quorla::HostedWidgetOf(hwnd ? hwnd : edit));
  }

  // A key as the windowing system delivers it: to Qt's focus widget (the
  // field once the edit has the focus), then the loop runs.
  void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // When Qt has no focus widget, the key goes to the panel's field.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Field();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
    quorla_test::DrainMessages();
  }
  void Type(const QString& text) {
    for (QChar c : text) {
      // A letter becomes Qt::Key_A plus its offset, so 't' gives Key_A + 19, which is Key_T. Any
      // other character uses its code point as the key, which matches Qt's codes for ASCII digits
      // and punctuation.
      const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
      Key(key, QString(c));
    }
  }

  // A mouse event at a point of the edit's client area, delivered to the
  // widget under it as the windowing system does.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::MouseButtons held = Qt::LeftButton) {
    POINT screen{x, y};
    ClientToScreen(edit, &screen);
    QWidget* top = quorla::WidgetOfWindow(parent);
    // The deepest child of the top-level widget at the screen point gets the event, or the
    // top-level widget when no child lies there.
    QWidget* target = top->childAt(top->mapFromGlobal(QPoint(screen.x, screen.y)));
    if (!target) target = top;
    // The event's local position must be in the target's own coordinates, not in the edit's.
    const QPointF local = target->mapFromGlobal(QPointF(screen.x, screen.y));
    QMouseEvent event(type, local, local, QPointF(screen.x, screen.y), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    quorla_test::DrainMessages();
  }

  int Count(UINT message) const {
    int n = 0;
    // Counts only what the first edit's own procedure received, because only that edit is
    // subclassed.
    for (const Seen& s : editSeen) n += s.message == message;
    return n;
  }
};

TEST(EditControl, TheTextFieldShowsWhereTheControlIsAndFollowsIt) {
  Panel panel;
  QLineEdit* field = panel.Field();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->parentWidget(), quorla::WidgetOfWindow(panel.parent));
  EXPECT_EQ(field->geometry(), QRect(10, 10, 200, 24));
  EXPECT_TRUE(field->isVisible());

  struct Case {
    const char* name;
    std::function<void(Panel&)> change;
    QRect geometry;
    bool visible;
    QRegion mask;  // empty: the whole field shows
  } cases[] = {
      {"moved", [](Panel& p) { SetWindowPos(p.edit, nullptr, 40, 50, 100, 20, SWP_NOZORDER); }, QRect(40, 50, 100, 20),
       true, QRegion()},
      {"hidden", [](Panel& p) { ShowWindow(p.edit, SW_HIDE); }, QRect(40, 50, 100, 20), false, QRegion()},
      {"shown again", [](Panel& p) { ShowWindow(p.edit, SW_SHOW); }, QRect(40, 50, 100, 20), true, QRegion()},
      {"a sibling above covers its right half",
       [](Panel& p) {
         // The cover spans x 90 to 190, and the field spans 40 to 140, so only the field's left 50
         // pixels stay uncovered: QRegion(0, 0, 50, 20).
         HWND cover = quorla_test::MakeChild(p.parent, WS_CHILD | WS_VISIBLE, 90, 40, 100, 40);
         SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
       },
       QRect(40, 50, 100, 20), true, QRegion(0, 0, 50, 20)},
  };
  // The cases run on the same panel in order, each one building on the last: the hidden and shown
  // cases keep the geometry of the move.
  for (const Case& c : cases) {
    c.change(panel);
    quorla_test::DrainMessages();
    EXPECT_EQ(field->geometry(), c.geometry) << c.name;
    EXPECT_EQ(field->isVisible(), c.visible) << c.name;
    EXPECT_EQ(field->mask(), c.mask) << c.name;
  }
}

TEST(EditControl, TypingChangesTheTextOnceAndTellsTheParentEachTime) {
  struct Case {
    const char* name;
    std::function<void(Panel&)> keys;
    std::u16string text;
    size_t changes;
  } cases[] = {
      {"letters", [](Panel& p) { p.Type("taobao"); }, u"taobao", 6},
      {"punctuation and digits", [](Panel& p) { p.Type("a.b/1:"); }, u"a.b/1:", 6},
      {"backspace", [](Panel& p) { p.Type("ab"); p.Key(Qt::Key_Backspace, "\b"); }, u"a", 3},
      {"a key without text", [](Panel& p) { p.Type("ab"); p.Key(Qt::Key_Left); p.Type("c"); }, u"acb", 3},
      {"a character without a key code", [](Panel& p) { p.Key(Qt::Key_unknown, QString(QChar(0x4E2D))); }, u"中", 1},
  };
  for (const Case& c : cases) {
    // A fresh panel for each case, so the notifications start empty.
    Panel panel;
    panel.Focus();
    c.keys(panel);
    EXPECT_EQ(TextOf(panel.edit), c.text) << c.name;
    // One EN_CHANGE for each key that changed the text. Left changes nothing, so "ab", Left, "c"
    // gives 3; "ab" plus Backspace also gives 3.
    EXPECT_EQ(panel.notifications, std::vector<WORD>(c.changes, EN_CHANGE)) << c.name;
    // Another thread reads the same text.
    std::u16string elsewhere;
    // The text is read through GetWindowTextW from a second thread, which must return the same
    // string.
    std::thread([&] { elsewhere = TextOf(panel.edit); }).join();
    EXPECT_EQ(elsewhere, c.text) << c.name;
  }
}

TEST(EditControl, AKeyIsTypedOnceAndACharacterTheProgramSendsIsTyped) {
  Panel panel;
  panel.Focus();
  panel.Type("x");
  EXPECT_EQ(TextOf(panel.edit), u"x");
  EXPECT_EQ(panel.Count(WM_KEYDOWN), 1);
  // The key reaches the edit once as WM_KEYDOWN and once as WM_CHAR, yet only one 'x' is typed.
  EXPECT_EQ(panel.Count(WM_CHAR), 1);  // TranslateMessage made it; it typed nothing more

  // A WM_CHAR that is sent types at once; one that is posted types only after the loop has run.
  SendMessageW(panel.edit, WM_CHAR, 'y', 1);
  EXPECT_EQ(TextOf(panel.edit), u"xy");
  PostMessageW(panel.edit, WM_CHAR, 'z', 1);
  quorla_test::DrainMessages();
  EXPECT_EQ(TextOf(panel.edit), u"xyz");
  SendMessageW(panel.edit, WM_CHAR, '\b', 1);
  EXPECT_EQ(TextOf(panel.edit), u"xy");
  // A key-down a program sends moves the caret but types nothing.
  SendMessageW(panel.edit, WM_KEYDOWN, VK_HOME, 1);
  SendMessageW(panel.edit, WM_CHAR, 'w', 1);
  // The Home key-down moved the caret to the start, so 'w' lands before "xy".
  EXPECT_EQ(TextOf(panel.edit), u"wxy");
}

TEST(EditControl, SettingTextNotifiesAndPutsTheCaretAtTheStart) {
  Panel panel;
  // Setting the text sends exactly one EN_CHANGE, reaches the field, and leaves the caret at 0
  // with nothing selected.
  SetWindowTextW(panel.edit, u"jd.com");
  EXPECT_EQ(panel.notifications, std::vector<WORD>{EN_CHANGE});
  EXPECT_EQ(panel.Field()->text(), QString("jd.com"));
  EXPECT_EQ(SelectionOf(panel.edit), std::make_pair(0, 0));
  // EM_SETSEL with 0 and -1 selects the whole text, so EM_REPLACESEL then replaces all of it and
  // sends a second EN_CHANGE.
  SendMessageW(panel.edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(panel.Field()->selectedText(), QString("jd.com"));
  SendMessageW(panel.edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"dangdang"));
  EXPECT_EQ(TextOf(panel.edit), u"dangdang");
  EXPECT_EQ(panel.notifications, (std::vector<WORD>{EN_CHANGE, EN_CHANGE}));
  EXPECT_EQ(SendMessageW(panel.edit, WM_GETTEXTLENGTH, 0, 0), 8);
}

TEST(EditControl, NumbersOnlyFiltersTypingButNotPastingOrSetting) {
  struct Case {
    const char* name;
    std::function<void(Panel&)> input;
    std::u16string text;
  } cases[] = {
      {"typed", [](Panel& p) { p.Type("1a2 3"); }, u"123"},
      {"sent characters", [](Panel& p) { for (char c : std::string("4b5")) SendMessageW(p.edit, WM_CHAR, c, 1); }, u"45"},
      {"pasted",
       [](Panel& p) {
         QApplication::clipboard()->setText("a1");
         // Ctrl+V carries the control character 0x16 as its text; the pasted "a1" keeps its
         // letter.
         p.Key(Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
       },
       u"a1"},
      {"set", [](Panel& p) { SetWindowTextW(p.edit, u"12元"); }, u"12元"},
  };
  for (const Case& c : cases) {
    // With ES_NUMBER, typed and sent characters that are not digits are dropped, while pasted and
    // set text are taken whole.
    Panel panel(ES_NUMBER | ES_AUTOHSCROLL);
    panel.Focus();
    c.input(panel);
    EXPECT_EQ(TextOf(panel.edit), c.text) << c.name;
  }
}

// The balloon of a numbers-only edit: shown, with its texts, or not.
struct Balloon {
  bool shown = false;
  HWND window = nullptr;
  std::u16string title, text;
};
Balloon BalloonOf(HWND edit) {
  Balloon b;
  // Returns whether the edit's balloon is showing and fills in its window and its two texts.
  b.shown = quorla::ShownEditBalloon(edit, &b.window, &b.title, &b.text);
  return b;
}

// Runs the loop until the edit's balloon is shown or hidden as wanted, at
// most for a generous while.
bool PumpUntilBalloon(HWND edit, bool shown, DWORD limit = 20000) {
  const DWORD start = GetTickCount();
  for (;;) {
    quorla_test::DrainMessages();
    if (BalloonOf(edit).shown == shown) return true;
    // Unsigned subtraction keeps the elapsed time right even if the tick count wraps.
    if (GetTickCount() - start > limit) return false;
    // Waits up to 20 ms, or until input arrives, before the next drain.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// Where the caret's foot lies on the screen.
POINT CaretFoot(Panel& panel) {
  QLineEdit* field = panel.Field();
  const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // The caret rectangle's horizontal centre and the row just below it, kept within the field's
  // height, mapped to screen coordinates.
  const QPoint foot = field->mapToGlobal(QPoint(caret.center().x(), std::min(caret.bottom() + 1, field->height())));
  return POINT{foot.x(), foot.y()};
}

TEST(EditControl, ARefusedCharacterShowsWhyUntilTheNextAcceptedKeyOrItsTime) {
  struct Case {
    const char* name;
    std::function<void(Panel&)> after;  // what follows the refused character
    bool stays;
    std::u16string text;
  } cases[] = {
      {"an accepted digit", [](Panel& p) { p.Type("5"); }, false, u"95"},
      {"backspace", [](Panel& p) { p.Key(Qt::Key_Backspace, "\b"); }, false, u""},
      {"a character the program sends", [](Panel& p) { SendMessageW(p.edit, WM_CHAR, '7', 1); }, false, u"97"},
      {"the focus leaving", [](Panel& p) { SetFocus(p.parent); }, false, u"9"},
      {"the edit hidden", [](Panel& p) { ShowWindow(p.edit, SW_HIDE); }, false, u"9"},
      {"a key that types nothing", [](Panel& p) { p.Key(Qt::Key_Shift); p.Key(Qt::Key_Left); }, true, u"9"},
      {"another refused character", [](Panel& p) { p.Type("a"); }, true, u"9"},
      {"one the program sends", [](Panel& p) { SendMessageW(p.edit, WM_CHAR, '-', 1); }, true, u"9"},
  };
  for (const Case& c : cases) {
    Panel panel(ES_NUMBER | ES_AUTOHSCROLL);
    panel.Focus();
    // The accepted '9' shows no balloon, and the refused '.' then shows one.
    panel.Type("9");
    EXPECT_FALSE(BalloonOf(panel.edit).shown) << c.name;
    panel.Type(".");
    const Balloon shown = BalloonOf(panel.edit);
    ASSERT_TRUE(shown.shown) << c.name;
    // The title and text that the balloon is expected to carry.
    EXPECT_EQ(shown.title, u"不能接受的字符") << c.name;
    EXPECT_EQ(shown.text, u"只能在此处键入数字。") << c.name;
    EXPECT_TRUE(IsWindowVisible(shown.window)) << c.name;
    // It takes nothing from the edit.
    EXPECT_EQ(GetFocus(), panel.edit) << c.name;
    EXPECT_EQ(GetActiveWindow(), panel.parent) << c.name;
    EXPECT_EQ(TextOf(panel.edit), u"9") << c.name;

    c.after(panel);
    // An accepted key, a Backspace, a sent digit, the focus leaving and the edit being hidden each
    // close the balloon. A key that types nothing and another refused character, whether typed or
    // sent, leave it open.
    EXPECT_EQ(BalloonOf(panel.edit).shown, c.stays) << c.name;
    EXPECT_EQ(TextOf(panel.edit), c.text) << c.name;
  }
  {
    // Left alone, its time runs out.
    Panel panel(ES_NUMBER | ES_AUTOHSCROLL);
    panel.Focus();
    panel.Type("+");
    ASSERT_TRUE(BalloonOf(panel.edit).shown);
    // Left alone, the balloon must hide by itself within the 20-second limit, with the focus still
    // in the edit.
    EXPECT_TRUE(PumpUntilBalloon(panel.edit, false));
    EXPECT_EQ(GetFocus(), panel.edit);
  }
  // Only a numbers-only edit refuses anything.
  Panel plain;
  plain.Focus();
  plain.Type("9.5");
  // A plain edit takes the '.' and shows no balloon.
  EXPECT_EQ(TextOf(plain.edit), u"9.5");
  EXPECT_FALSE(BalloonOf(plain.edit).shown);
}

TEST(EditControl, TheBalloonPointsAtTheCaretFromBelowOrAboveAndGoesWithTheEdit) {
  struct Case {
    const char* name;
    int panelTop;
    int workBottom;  // of the one monitor
    bool below;
  } cases[] = {{"room below", 0, 768, true}, {"no room below", 300, 350, false}};
  for (const Case& c : cases) {
    // A single monitor of 1024x768 whose work area ends at workBottom. In the second case the edit
    // spans 310 to 334, which leaves 16 pixels of work area below it, so the balloon must go
    // above.
    const quorla::MonitorArea area{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, c.workBottom}};
    quorla::OverrideMonitorsForTesting(&area, 1);
    Panel panel(ES_NUMBER | ES_AUTOHSCROLL);
    SetWindowPos(panel.parent, nullptr, 0, c.panelTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    panel.Focus();
    panel.Type("123");
    // Measured after "123"; the refused 'x' that follows does not move the caret, so this is where
    // the tail must point.
    const POINT foot = CaretFoot(panel);
    panel.Type("x");
    const Balloon b = BalloonOf(panel.edit);
    ASSERT_TRUE(b.shown) << c.name;
    RECT box{};
    GetWindowRect(b.window, &box);
    RECT edit{};
    GetWindowRect(panel.edit, &edit);
    // The balloon's box spans the caret's x.
    EXPECT_LT(box.left, foot.x) << c.name;
    EXPECT_GT(box.right, foot.x) << c.name;
    // The tip of its tail in the frame's grey, on the caret's foot below the
    // edit's top or its head above its bottom; the inside in the tip colour,
    // the sign red.
    const int tipX = foot.x - box.left;
    const COLORREF frame = RGB(118, 118, 118);
    if (c.below) {
      // Below the caret, the box starts at the caret's foot and its top row at the tip is the
      // frame grey. Above it, the box ends no lower than the foot and no higher than the edit's
      // top.
      EXPECT_EQ(box.top, foot.y) << c.name;
      EXPECT_EQ(quorla_test::PixelOf(b.window, tipX, 0), frame) << c.name;
    } else {
      EXPECT_LE(box.bottom, foot.y) << c.name;
      EXPECT_GE(box.bottom, edit.top) << c.name;
      EXPECT_EQ(quorla_test::PixelOf(b.window, tipX, box.bottom - box.top - 1), frame) << c.name;
    }
    const int middle = (box.bottom - box.top) / 2;
    EXPECT_EQ(quorla_test::PixelOf(b.window, 3, middle), GetSysColor(COLOR_INFOBK)) << c.name;
    EXPECT_EQ(quorla_test::PixelOf(b.window, 0, middle), frame) << c.name;
    // Red pixels are counted in the first 40 columns only.
    int red = 0;
    for (int y = 0; y < box.bottom - box.top; ++y)
      for (int x = 0; x < 40; ++x) red += quorla_test::PixelOf(b.window, x, y) == RGB(220, 36, 36);
    EXPECT_GT(red, 50) << c.name << ": the error sign";
    // Its corners are cut away: the pointer and the desktop see past them.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(b.window, shape), ERROR) << c.name;
    // A point on the left edge, and the pixel just left of the tip, lie outside the shape, while
    // the tip itself lies inside.
    EXPECT_FALSE(PtInRegion(shape, 0, c.below ? 14 : 0)) << c.name;
    EXPECT_TRUE(PtInRegion(shape, tipX, c.below ? 0 : box.bottom - box.top - 1)) << c.name;
    EXPECT_FALSE(PtInRegion(shape, tipX - 1, c.below ? 0 : box.bottom - box.top - 1)) << c.name;
    DeleteObject(shape);
    POINT inside{box.left + 3, box.top + middle};
    // Even a point inside the shape does not find the balloon, so clicks pass through it.
    EXPECT_NE(WindowFromPoint(inside), b.window) << c.name;

    DestroyWindow(panel.edit);
    // Destroying the edit destroys its balloon with it.
    EXPECT_FALSE(IsWindow(b.window)) << c.name;
    // Removes the monitor override so later cases and tests see the real monitors.
    quorla::OverrideMonitorsForTesting(nullptr, 0);
  }
}

TEST(EditControl, TheParentChoosesTheColoursAtEveryRepaint) {
  Panel panel;
  SetWindowTextW(panel.edit, u"HHHHHHHH");
  struct Case {
    COLORREF text, background;
  } cases[] = {{RGB(190, 190, 190), RGB(255, 255, 255)}, {RGB(0, 0, 0), RGB(0, 128, 255)}, {RGB(255, 0, 0), RGB(0, 0, 0)}};
  int asked = 0;
  size_t current = 0;
  HBRUSH brush = nullptr;
  // Each WM_CTLCOLOREDIT sets the text colour of the current case and returns the current brush
  // for the background.
  panel.log.handlers[WM_CTLCOLOREDIT] = [&](HWND, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
    EXPECT_EQ(reinterpret_cast<HWND>(lParam), panel.edit);
    ++asked;
    SetTextColor(reinterpret_cast<HDC>(wParam), cases[current].text);
    return reinterpret_cast<LRESULT>(brush);
  };
  for (current = 0; current < std::size(cases); ++current) {
    const Case& c = cases[current];
    // The handler reads brush through its reference, so the new brush is the one returned from
    // here on.
    if (brush) DeleteObject(brush);
    brush = CreateSolidBrush(c.background);
    const int before = asked;
    QImage pixels = panel.Field()->grab().toImage();
    pixels = panel.Field()->grab().toImage();  // a palette change shows from the next paint on
    // The two grabs must have asked the parent at least twice, once for each paint.
    EXPECT_GE(asked - before, 2) << current;
    const QColor background(GetRValue(c.background), GetGValue(c.background), GetBValue(c.background));
    // Pixels near two opposite corners must show the brush colour.
    EXPECT_EQ(pixels.pixelColor(1, 1), background) << current;
    EXPECT_EQ(pixels.pixelColor(pixels.width() - 2, pixels.height() - 2), background) << current;
    // The text's strokes come in the text colour: the pixel least like the
    // background is the ink (antialiasing only blends the strokes' edges).
    const QColor ink(GetRValue(c.text), GetGValue(c.text), GetBValue(c.text));
    // The sum of channel differences: red ink (255, 0, 0) on black is 255 from the background.
    auto distance = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    QColor farthest = background;
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x)
        if (distance(pixels.pixelColor(x, y), background) > distance(farthest, background))
          farthest = pixels.pixelColor(x, y);
    // The strongest stroke pixel must lie within 30 of the text colour.
    EXPECT_LE(distance(farthest, ink), 30) << current << " " << farthest.name().toStdString();
  }
  DeleteObject(brush);
}

TEST(EditControl, AClickFocusesAndPlacesTheCaretBeforeTheHandlerGoesOn) {
  Panel panel;
  SetWindowTextW(panel.edit, u"abcdefghijklmnop");
  panel.notifications.clear();
  HWND focusInHandler = nullptr;
  std::pair<int, int> selectionInHandler{-1, -1};
  // Runs after the control has handled the press, so it sees the state that handling left.
  g_afterPress = [&](HWND hwnd) {
    focusInHandler = GetFocus();
    selectionInHandler = SelectionOf(hwnd);
  };
  panel.Mouse(QEvent::MouseButtonPress, 100, 12);
  EXPECT_EQ(focusInHandler, panel.edit);
  // The caret lies inside the 16-character text and nothing is selected.
  EXPECT_GT(selectionInHandler.first, 0);
  EXPECT_LT(selectionInHandler.first, 16);
  EXPECT_EQ(selectionInHandler.first, selectionInHandler.second);
  // The press captures the mouse for the edit, the release frees it, and the only notification is
  // one EN_SETFOCUS.
  EXPECT_EQ(GetCapture(), panel.edit);
  panel.Mouse(QEvent::MouseButtonRelease, 100, 12, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(panel.notifications, std::vector<WORD>{EN_SETFOCUS});
}

TEST(EditControl, TheCaptureLastsUntilEveryButtonIsUp) {
  Panel panel;
  struct Step {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    bool captured;
  } steps[] = {
      {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, true},
      {QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, true},
      {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton, true},
      {QEvent::MouseMove, Qt::NoButton, Qt::RightButton, true},
      {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, false},
  };
  // Numbers the steps in the failure messages.
  int n = 0;
  for (const Step& s : steps) {
    // The capture holds while any button is still down and goes only when the last one is
    // released.
    panel.Mouse(s.type, 20, 12, s.button, s.held);
    EXPECT_EQ(GetCapture() == panel.edit, s.captured) << n++;
  }
}

TEST(EditControl, TheLayersFocusAndQtsStayOne) {
  Panel panel;
  // The second edit is not subclassed, and its notifications are filtered out, so the counts below
  // are the first edit's alone.
  HWND other = panel.Make(ES_AUTOHSCROLL, 10, 50, 200, 24, kId + 1);
  quorla_test::DrainMessages();
  QLineEdit* first = panel.Field();
  QLineEdit* second = panel.Field(other);
  ASSERT_NE(second, nullptr);
  // Qt's focus widget inside the parent's top-level widget.
  auto qtFocus = [&] { return quorla::WidgetOfWindow(panel.parent)->focusWidget(); };

  // The layer leads.
  SetFocus(panel.edit);
  quorla_test::DrainMessages();
  EXPECT_EQ(qtFocus(), first);
  SetFocus(panel.parent);
  quorla_test::DrainMessages();
  EXPECT_NE(qtFocus(), first);
  EXPECT_EQ(panel.notifications, (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));

  // Qt leads: the layer follows with its messages, the edit's
  // notifications included.
  panel.notifications.clear();
  panel.editSeen.clear();
  first->setFocus(Qt::MouseFocusReason);
  quorla_test::DrainMessages();
  EXPECT_EQ(GetFocus(), panel.edit);
  second->setFocus(Qt::OtherFocusReason);
  quorla_test::DrainMessages();
  EXPECT_EQ(GetFocus(), other);
  EXPECT_EQ(panel.notifications, (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
  EXPECT_EQ(panel.Count(WM_SETFOCUS), 1);
  EXPECT_EQ(panel.Count(WM_KILLFOCUS), 1);

  // Qt giving the focus back on activation is no news: the layer's stands.
  first->setFocus(Qt::ActiveWindowFocusReason);
  quorla_test::DrainMessages();
  EXPECT_EQ(GetFocus(), other);
  EXPECT_EQ(qtFocus(), second);
}

TEST(EditControl, TheWheelIsQueuedToTheFocusWindowWithItsDeltaAndScreenPoint) {
  Panel panel;
  struct Case {
    const char* name;
    bool focusEdit;
    int delta;
  } cases[] = {{"focus in the edit", true, 240}, {"focus in the parent", false, -120}};
  for (const Case& c : cases) {
    SetFocus(c.focusEdit ? panel.edit : panel.parent);
    quorla_test::DrainMessages();
    panel.log.Clear();
    panel.editSeen.clear();
    POINT screen{50, 12};
    ClientToScreen(panel.edit, &screen);
    QWidget* field = panel.Field();
    // A delta of 240 is two notches of 120, carried as the vertical angle delta.
    QWheelEvent wheel(field->mapFromGlobal(QPointF(screen.x, screen.y)), QPointF(screen.x, screen.y), QPoint(),
                      QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(field, &wheel);
    quorla_test::DrainMessages();
    std::vector<Seen> wheels;
    // With the edit focused, its own procedure's records are searched; otherwise the parent's log
    // is.
    for (const Seen& s : c.focusEdit ? panel.editSeen : panel.log.Of(panel.parent, WM_MOUSEWHEEL))
      if (s.message == WM_MOUSEWHEEL) wheels.push_back(s);
    // The field takes no wheel: it goes to the parent by default, once, and
    // never comes back as another message.
    ASSERT_EQ(wheels.size(), 1u) << c.name;
    // The delta sits in the high word and must be read as signed so that -120 survives.
    EXPECT_EQ(static_cast<SHORT>(HIWORD(wheels[0].wParam)), c.delta) << c.name;
    // lParam carries the wheel's point in screen coordinates, not the client coordinates it was
    // built from.
    EXPECT_EQ(GET_X_LPARAM(wheels[0].lParam), screen.x) << c.name;
    EXPECT_EQ(GET_Y_LPARAM(wheels[0].lParam), screen.y) << c.name;
    // In both cases the parent gets the wheel exactly once: the edit's default handling hands it
    // on.
    EXPECT_EQ(panel.log.Of(panel.parent, WM_MOUSEWHEEL).size(), 1u) << c.name;
  }
}

TEST(EditControl, AWheelAFieldHandsToItsWindowLaterIsNoInput) {
  Panel panel;
  panel.Focus();
  panel.editSeen.clear();
  QWidget* top = quorla::WidgetOfWindow(panel.parent);
  struct Case {
    const char* name;
    QPoint local;  // in the top-level window
    size_t messages;
  } cases[] = {{"over the field", QPoint(60, 20), 0}, {"beside it", QPoint(250, 80), 1}};
  for (const Case& c : cases) {
    panel.editSeen.clear();
    QWheelEvent wheel(QPointF(c.local), top->mapToGlobal(QPointF(c.local)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(top, &wheel);
    quorla_test::DrainMessages();
    EXPECT_EQ(static_cast<size_t>(panel.Count(WM_MOUSEWHEEL)), c.messages) << c.name;
  }
}

TEST(EditControl, ADoubleClickSelectsAWord) {
  Panel panel;
  SetWindowTextW(panel.edit, u"abc defghij klm");
  panel.Mouse(QEvent::MouseButtonPress, 60, 12);
  panel.Mouse(QEvent::MouseButtonRelease, 60, 12, Qt::LeftButton, Qt::NoButton);
  panel.Mouse(QEvent::MouseButtonPress, 60, 12);
  panel.Mouse(QEvent::MouseButtonRelease, 60, 12, Qt::LeftButton, Qt::NoButton);
  // Two presses at one point make one WM_LBUTTONDBLCLK. Which word lies under x = 60 depends on
  // the font, so any of the three is accepted.
  EXPECT_EQ(panel.Count(WM_LBUTTONDBLCLK), 1);
  const auto [start, end] = SelectionOf(panel.edit);
  EXPECT_LT(start, end);
  const QString word = panel.Field()->selectedText().trimmed();
  EXPECT_TRUE(word == "abc" || word == "defghij" || word == "klm") << word.toStdString();
}

TEST(EditControl, AnInputMethodsCompositionKeepsItsKeysAndItsEnter) {
  Panel panel;
  panel.Focus();
  QLineEdit* field = panel.Field();
  // A composition without a commit, which leaves the text unchanged.
  QInputMethodEvent composing("zhong", {});
  QCoreApplication::sendEvent(field, &composing);
  panel.Key(Qt::Key_Return, "\r");  // the field leaves it to its parents: no message either
  // Neither the composition nor its Enter became a WM_KEYDOWN for the edit.
  EXPECT_EQ(panel.Count(WM_KEYDOWN), 0);  // nothing of the composition became a message
  QInputMethodEvent commit("", {});
  commit.setCommitString(QString::fromUtf8("中"));
  QCoreApplication::sendEvent(field, &commit);
  panel.Key(Qt::Key_Return, "\r");  // the Enter that ended it
  quorla_test::DrainMessages();
  // The Enter right after the commit produces no message either, but the next one produces exactly
  // one.
  EXPECT_EQ(panel.Count(WM_KEYDOWN), 0);
  EXPECT_EQ(TextOf(panel.edit), u"中");
  EXPECT_EQ(panel.notifications.back(), EN_CHANGE);
  panel.Key(Qt::Key_Return, "\r");  // a later Enter is the user's
  EXPECT_EQ(panel.Count(WM_KEYDOWN), 1);
}

TEST(EditControl, AutoCompleteOffersTheAddressesLoadedBefore) {
  // The history lives under XDG_DATA_HOME, which points at a directory of this process; it is
  // removed at the end.
  const std::string root = "/tmp/quorla-complete-" + std::to_string(::getpid());
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  for (const char16_t* url : {u"http://127.0.0.1:18771/x", u"http://TAOBAO.example/old", u"http://www.jd.com/",
                              u"https://www.taobao.com/"})
    ASSERT_EQ(AddUrlToAutoCompleteHistory(url), S_OK);
  Panel panel;
  // SHAutoComplete refuses a window that is no edit, and the file-system source is not
  // implemented.
  EXPECT_EQ(SHAutoComplete(panel.parent, SHACF_URLHISTORY | SHACF_URLMRU), E_INVALIDARG);
  EXPECT_EQ(SHAutoComplete(panel.edit, SHACF_FILESYSTEM), E_NOTIMPL);
  ASSERT_EQ(SHAutoComplete(panel.edit, SHACF_URLHISTORY | SHACF_URLMRU), S_OK);
  panel.Focus();

  struct Step {
    const char* name;
    std::function<void()> keys;
    std::u16string text;
    std::pair<int, int> selection;
  } steps[] = {
      {"a letter of two addresses: the newest", [&] { panel.Type("t"); }, u"taobao.com/", {1, 11}},
      {"typing on replaces the completion", [&] { panel.Type("A"); }, u"tAobao.com/", {2, 11}},
      {"backspace takes the completion away", [&] { panel.Key(Qt::Key_Backspace, "\b"); }, u"tA", {2, 2}},
      {"and completes nothing itself", [&] { panel.Key(Qt::Key_Backspace, "\b"); }, u"t", {1, 1}},
      {"with the scheme", [&] { panel.Type("tp://www.j"); }, u"ttp://www.j", {11, 11}},
  };
  for (const Step& s : steps) {
    s.keys();
    EXPECT_EQ(TextOf(panel.edit), s.text) << s.name;
    EXPECT_EQ(SelectionOf(panel.edit), s.selection) << s.name;
  }
  // A letter over the whole text, as after a first click, completes too.
  SetWindowTextW(panel.edit, u"http://www.jd.com/");
  SendMessageW(panel.edit, EM_SETSEL, 0, -1);
  // A letter typed over a fully selected text replaces it and completes, as typing into an empty
  // field does.
  panel.Type("t");
  EXPECT_EQ(TextOf(panel.edit), u"taobao.com/");
  EXPECT_EQ(SelectionOf(panel.edit), std::make_pair(1, 11));
  // Deleting the selection completes nothing.
  SendMessageW(panel.edit, EM_SETSEL, 0, -1);
  // Deleting the selection leaves an empty text and no completion.
  panel.Key(Qt::Key_Delete);
  EXPECT_EQ(TextOf(panel.edit), u"");
  SetWindowTextW(panel.edit, u"");
  panel.Type("http://www.j");
  // The full prefix, with scheme and host start, completes to the stored address.
  EXPECT_EQ(TextOf(panel.edit), u"http://www.jd.com/");
  panel.Key(Qt::Key_End);
  panel.Type("x");
  EXPECT_EQ(TextOf(panel.edit), u"http://www.jd.com/x");  // nothing begins so: as typed

  // A page visited on a numeric host, from its first digits or its scheme.
  struct Typed {
    const char* typed;
    std::u16string text;
  } typings[] = {
      {"127.0", u"127.0.0.1:18771/x"},
      {"http://127", u"http://127.0.0.1:18771/x"},
      {"HTTP://127.0.0.1:18771/", u"HTTP://127.0.0.1:18771/x"},
      {"127.1", u"127.1"},
  };
  // Each string starts from an empty text. The typed part keeps its own case, even in the scheme,
  // and the completion after it is selected; "127.1" matches no stored address and stays as typed.
  for (const Typed& t : typings) {
    SetWindowTextW(panel.edit, u"");
    panel.Type(t.typed);
    EXPECT_EQ(TextOf(panel.edit), t.text) << t.typed;
    const int typedLength = static_cast<int>(std::strlen(t.typed));
    EXPECT_EQ(SelectionOf(panel.edit),
              std::make_pair(typedLength, static_cast<int>(t.text.size()))) << t.typed;  // the completion selected
  }
  // Removes the history directory made for this process.
  std::filesystem::remove_all(root);
}

// A widget hosted through the public calls, as a page's view is: a plain
// child window whose default procedure hands it its input.
TEST(HostedWidget, AnyWidgetGetsItsWindowsInputButNoMenuOfItsOwn) {
  WindowLog log;
  HWND parent = quorla_test::MakeTopLevel(WS_POPUP | WS_VISIBLE, 0, 0, 300, 100);
  HWND child = quorla_test::MakeChild(parent, WS_CHILD | WS_VISIBLE, 20, 20, 150, 30);
  quorla_test::DrainMessages();
  auto* widget = new QLineEdit;  // its default menu would open with a loop of Qt's own
  // Hosting places the widget at the child's geometry inside the parent's top-level widget.
  quorla::HostWidget(child, widget);
  EXPECT_EQ(quorla::HostedWidgetOf(child), widget);
  EXPECT_EQ(widget->geometry(), QRect(20, 20, 150, 30));

  SetFocus(child);
  quorla_test::DrainMessages();
  // Giving the child the layer's focus makes its widget Qt's focus widget.
  EXPECT_EQ(quorla::WidgetOfWindow(parent)->focusWidget(), widget);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
  QCoreApplication::sendEvent(widget, &press);
  quorla_test::DrainMessages();
  EXPECT_EQ(widget->text(), QString("q"));
  EXPECT_EQ(log.Of(child, WM_KEYDOWN).size(), 1u);  // the program saw the key first
  EXPECT_EQ(log.Of(child, WM_CHAR).size(), 1u);

  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(25, 25));
  QCoreApplication::sendEvent(widget, &request);
  // A context-menu request opens no popup.
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // Replaced: the first widget leaves the window and is not deleted.
  auto* replacement = new QLineEdit;
  // Replacing the widget unparents and hides the old one without deleting it, and the focus moves
  // to the new one.
  quorla::HostWidget(child, replacement);
  quorla_test::DrainMessages();
  EXPECT_EQ(widget->parentWidget(), nullptr);
  EXPECT_FALSE(widget->isVisible());
  EXPECT_EQ(quorla::WidgetOfWindow(parent)->focusWidget(), replacement);
  delete widget;

  DestroyWindow(parent);
  quorla_test::DrainMessages();
  // Destroying the window unhosts its widget and unparents it, and the test then deletes it.
  EXPECT_EQ(quorla::HostedWidgetOf(child), nullptr);
  EXPECT_EQ(replacement->parentWidget(), nullptr);  // its owner deletes it
  delete replacement;
}

}  // namespace
