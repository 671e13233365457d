// The baseline of the browser's start and rest: a bare Qt WebEngine program
// that shows one page in a window whose caption follows the page's title,
// and then waits, doing nothing of its own, until it is ended.
//   bare_web_page_probe <address>
#include <unistd.h>

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // The engine's sandbox does not start for root, as in the browser.
  if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  QApplication application(argc, argv);
  QWebEngineView view;
  QObject::connect(&view, &QWebEngineView::titleChanged, &view, [&view](const QString& title) {
    view.setWindowTitle(title);
  });
  view.load(QUrl(QString::fromLocal8Bit(argv[1])));
  view.showMaximized();
  return application.exec();
}
