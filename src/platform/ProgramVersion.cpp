#include "platform/ProgramVersion.h"

#include <QTextStream>

#include "KovaltVersion.h"

namespace program {

QString versionText() {
    const QString commit = QStringLiteral(KOVALT_COMMIT);
    const QString version = QStringLiteral(KOVALT_VERSION);
    return commit.isEmpty() ? version : QStringLiteral("%1 (commit %2)").arg(version, commit);
}

std::optional<int> answerHelpOrVersion(int argc, char** argv, const QString& name, const QString& usage) {
    if (argc != 2)
        return std::nullopt;
    QTextStream out(stdout);
    const QString option = QString::fromLocal8Bit(argv[1]);
    if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
        out << usage;
        if (!usage.endsWith(u'\n'))
            out << '\n';
        return 0;
    }
    if (option == QLatin1String("--version")) {
        out << name << ' ' << versionText() << '\n';
        return 0;
    }
    return std::nullopt;
}

} // namespace program
