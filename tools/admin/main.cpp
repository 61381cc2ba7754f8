// kovalt-admin: writes the engine configuration (aliases, drive letters), creates and checks the tables,
// and catalogues whole folders of films (scan).

#include <QCoreApplication>
#include <QTextStream>

#include "AdminCommands.h"

#include "platform/BusyWait.h"
#include "platform/ProgramVersion.h"
#include "platform/ToolMessages.h"

int main(int argc, char** argv) {
    if (const auto code = program::answerHelpOrVersion(argc, argv, QStringLiteral("kovalt-admin"), admin::usageText()))
        return *code;
    program::keepQtMessagesOffTheTerminal(QStringLiteral("kovalt-admin"));
    QCoreApplication app(argc, argv);
    // A script's command waits out another program's import rather than failing at once.
    busywait::setBound(busywait::kCommands);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = admin::run(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}
