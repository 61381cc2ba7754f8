// The floor for the start-up benchmark: the least a Qt Widgets program does to show one 692 x 473
// window. It writes "menu shown" after the window's first paint and quits, as the program does when
// KOVALT_QUIT_WHEN_SHOWN is set.

#include <QApplication>
#include <QEvent>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget {
protected:
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, [] {
                QTextStream(stdout) << "menu shown" << Qt::endl;
                QCoreApplication::quit();
            });
        }
        return handled;
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Window window;
    window.setFixedSize(692, 473);
    window.show();
    return QApplication::exec();
}
