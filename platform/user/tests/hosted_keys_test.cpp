// Keys over a hosted widget that hands what it leaves unused back to its
// parents later, as a page engine does once its page has had the key: each
// key reaches the widget once and becomes one message, and what comes back
// goes to the window's key listener, never round again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <set>

#include "hosted_widgets_qt.h"
#include "window_access.h"
#include "window_test_support.h"

namespace {

using quorla_test::WindowLog;

// Takes every key at once and, for the keys it does not use, hands a copy
// to its parent at the next turn of the loop.
class EngineLikeWidget final : public QWidget {
 public:
  explicit EngineLikeWidget(std::set<int> used) : used_(std::move(used)) { setFocusPolicy(Qt::StrongFocus); }
  int presses = 0;
  int releases = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    ++presses;
    HandBack(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    ++releases;
    HandBack(event);
  }

 private:
  void HandBack(QKeyEvent* event) {
    event->accept();
    if (used_.count(event->key())) return;
    std::shared_ptr<QKeyEvent> copy(event->clone());
    QTimer::singleShot(0, this, [this, copy] {
      if (parentWidget()) QCoreApplication::sendEvent(parentWidget(), copy.get());
    });
  }
  std::set<int> used_;
};

// Turns of the loop, with Qt's timers, enough for anything handed back to
// come round several times over.
void Turns(int count = 30) {
  for (int i = 0; i < count; ++i) {
    QCoreApplication::processEvents();
    quorla_test::DrainMessages();
  }
}

class HostedKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    top = quorla_test::MakeTopLevel(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    child = quorla_test::MakeChild(top, WS_CHILD | WS_VISIBLE, 10, 10, 200, 100);
    quorla_test::DrainMessages();
    widget = new EngineLikeWidget({Qt::Key_B});
    quorla::HostWidget(child, widget);
    quorla::SetHostedKeyListener(child, [this](const quorla::KeyLeftUnused& key) { left.push_back(key); });
    SetFocus(child);
    Turns(3);
    ASSERT_EQ(quorla::WidgetOfWindow(top)->focusWidget(), widget);
  }
  void TearDown() override {
    DestroyWindow(top);
    Turns(3);
    delete widget;
  }

  // A key pressed and released as the windowing system hands it over.
  void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
  }

  WindowLog log;
  HWND top = nullptr;
  HWND child = nullptr;
  EngineLikeWidget* widget = nullptr;
  std::vector<quorla::KeyLeftUnused> left;
};

TEST_F(HostedKeys, EachKeyReachesTheWidgetOnceAndWhatItLeavesGoesToTheListener) {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    UINT down;
    WPARAM vk;
    bool leftUnused;
  };
  const Case cases[] = {
      {"a letter outside a field", Qt::Key_A, Qt::NoModifier, "a", WM_KEYDOWN, 'A', true},
      {"F5", Qt::Key_F5, Qt::NoModifier, "", WM_KEYDOWN, VK_F5, true},
      {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, "\x12", WM_KEYDOWN, 'R', true},
      {"Alt+Left", Qt::Key_Left, Qt::AltModifier, "", WM_SYSKEYDOWN, VK_LEFT, true},
      {"a key the widget uses", Qt::Key_B, Qt::NoModifier, "b", WM_KEYDOWN, 'B', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    left.clear();
    widget->presses = widget->releases = 0;
    Press(c.key, c.modifiers, c.text);
    Turns();
    EXPECT_EQ(widget->presses, 1);
    EXPECT_EQ(widget->releases, 1);
    ASSERT_EQ(log.Of(child, c.down).size(), 1u);
    EXPECT_EQ(log.Of(child, c.down)[0].wParam, c.vk);
    EXPECT_EQ(log.Of(child, c.down == WM_KEYDOWN ? WM_KEYUP : WM_SYSKEYUP).size(), 1u);
    EXPECT_TRUE(log.Of(top, c.down).empty());
    if (!c.leftUnused) {
      EXPECT_TRUE(left.empty());
      continue;
    }
    // The press and the release come back, each once, as the messages the
    // window got, with the modifiers of the key.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].msg.hwnd, child);
    EXPECT_EQ(left[0].msg.message, c.down);
    EXPECT_EQ(left[0].msg.wParam, c.vk);
    EXPECT_EQ(left[0].msg.lParam, log.Of(child, c.down)[0].lParam);
    EXPECT_EQ(left[0].control, (c.modifiers & Qt::ControlModifier) != 0);
    EXPECT_EQ(left[0].alt, (c.modifiers & Qt::AltModifier) != 0);
    EXPECT_EQ(left[1].msg.message, c.down == WM_KEYDOWN ? UINT{WM_KEYUP} : UINT{WM_SYSKEYUP});
  }
}

TEST_F(HostedKeys, KeysTheProgramMakesAlsoReachTheWidgetOnceEachEvenWhenAlike) {
  for (int i = 0; i < 3; ++i) {
    PostMessageW(child, WM_KEYDOWN, VK_F5, 1);
    PostMessageW(child, WM_KEYUP, VK_F5, 1 | (3u << 30));
  }
  Turns();
  EXPECT_EQ(widget->presses, 3);
  EXPECT_EQ(log.Of(child, WM_KEYDOWN).size(), 3u);
  EXPECT_EQ(left.size(), 6u);
}

TEST_F(HostedKeys, AKeyTheWidgetUsesPressedAgainAlikeReachesItAgain) {
  // Alike to the last field: what the widget kept is never taken for a key
  // coming back, nor is a key that reaches the widget itself.
  for (int i = 0; i < 3; ++i) Press(Qt::Key_B, Qt::NoModifier, "b");
  Turns();
  EXPECT_EQ(widget->presses, 3);
  EXPECT_EQ(log.Of(child, WM_KEYDOWN).size(), 3u);
  EXPECT_EQ(log.Of(child, WM_CHAR).size(), 3u);
  EXPECT_TRUE(left.empty());
}

}  // namespace
