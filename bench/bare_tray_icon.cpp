// The baseline of the tray program's idle measurements: a bare Qt program
// with one notification-area icon and nothing else, run until it is killed.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::darkRed);
  QSystemTrayIcon icon{QIcon(pixmap)};
  icon.setToolTip(QStringLiteral("bare tray icon"));
  icon.show();
  return application.exec();
}
