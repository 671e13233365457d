#include "prepared_engine_qt.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "qt_application.h"
#include "web_engine_setup_qt.h"
#include "web_page_qt.h"
#include "win/webbrowser.h"

namespace quorla {
namespace {

enum class State { kNone, kSoon, kReady };

// On the thread that runs Qt only.
State g_state = State::kNone;
QPointer<WebPage> g_page;

void Prepare() {
  if (g_state != State::kSoon) return;
  g_state = State::kReady;
  // Refuses every navigation until a control attaches to it.
  g_page = new WebPage(WebEngineProfile(), nullptr, nullptr);
  // Running a script, even an empty one, is what makes the engine start the
  // page's process before any address is asked for.
  g_page->runJavaScript(QString());
}

}  // namespace

void PrepareEngineSoon() {
  if (g_state != State::kNone) return;
  g_state = State::kSoon;
  QTimer::singleShot(0, QCoreApplication::instance(), &Prepare);
}

WebPage* TakePreparedPage() {
  // A control made before the page came prepares none later.
  if (g_state == State::kSoon) g_state = State::kReady;
  WebPage* page = g_page.data();
  g_page = nullptr;
  return page;
}

}  // namespace quorla

WINAPI_EXPORT void PrepareWebBrowserEngine() {
  quorla::EnsureQtApplication();
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
  quorla::PrepareEngineSoon();
}
