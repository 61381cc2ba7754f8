// kovalt-admin: writes the engine configuration (aliases, drive letters) and creates and checks the tables.

#include <QCoreApplication>
#include <QTextStream>

#include "AdminCommands.h"

#include "platform/ProgramVersion.h"

int main(int argc, char** argv) {
    if (const auto code = program::answerHelpOrVersion(argc, argv, QStringLiteral("kovalt-admin"), admin::usageText()))
        return *code;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = admin::run(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}
