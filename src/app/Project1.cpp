// The program's entry point: the application titled "Kovalt", the main menu shown first, its other
// seventeen windows created hidden right after the menu's first paint, and the message loop.

#include <QApplication>

#include "app/ApplicationSetup.h"
#include "app/ProgramOptions.h"
#include "app/Unit1.h"
#include "app/Windows.h"
#include "platform/ProgramVersion.h"
#include "platform/ui/HandlerGuard.h"

namespace {
constexpr const char* kUsage =
    "usage: kovalt [FILM]\n"
    "Starts the film catalogue on its main menu. FILM (an .avi, .mkv, .mp4, .m4v, .mov or .webm file)\n"
    "is read into the title entry, which \"Insert Titles\" shows with the film's fields filled.\n"
    "       kovalt --help | --version\n";
} // namespace

int main(int argc, char* argv[]) {
    // Answered before the application exists: neither needs a display.
    if (const auto code = program::answerHelpOrVersion(argc, argv, QStringLiteral("kovalt"), QString::fromLatin1(kUsage)))
        return *code;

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
