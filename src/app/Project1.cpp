// The program's entry point: the application titled "Kovalt", the main menu shown first, its other
// seventeen windows created hidden right after the menu's first paint, and the message loop.

#include <QApplication>
#include <QIcon>

#include "app/Artwork.h"
#include "app/ProgramOptions.h"
#include "app/Unit1.h"
#include "app/Windows.h"
#include "platform/ui/HandlerGuard.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovalt"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kovalt"));
    QApplication::setDesktopFileName(QStringLiteral("kovalt"));
    QApplication::setWindowIcon(QIcon(artwork::appIcon(64)));
    // The windows only hide; the program ends when the main menu is closed.
    QApplication::setQuitOnLastWindowClosed(false);

    if (const auto code = app::runToolOptions(QApplication::arguments()))
        return *code;

    if (!app::createMenuFirst(QApplication::arguments()))
        return 1;
    app::quitWhenMenuShownIfAsked();
    MAIN->Show();
    app::startScreenshotTourIfAsked();
    const int code = QApplication::exec();
    app::destroyWindows();
    return code;
}
