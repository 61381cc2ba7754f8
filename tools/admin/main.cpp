// kovalt-admin: writes the engine configuration (aliases, drive letters) and creates and checks the tables.

#include <QCoreApplication>
#include <QTextStream>

#include "AdminCommands.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = admin::run(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}
