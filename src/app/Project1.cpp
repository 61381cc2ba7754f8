// The program's entry point: the application titled "Kovalt", the main menu shown first, its other
// seventeen windows created hidden right after the menu's first paint, and the message loop.

#include <QApplication>

#include "app/ApplicationSetup.h"
#include "app/ProgramOptions.h"
#include "app/Unit1.h"
#include "app/Windows.h"
#include "platform/ui/HandlerGuard.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::setUpApplication();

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
