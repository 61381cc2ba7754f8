// Entry point: sets the application title, creates the windows and runs the message loop.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovalt"));
    QLabel placeholder(QStringLiteral("Kovalt"));
    placeholder.resize(692, 473);
    placeholder.show();
    return app.exec();
}
