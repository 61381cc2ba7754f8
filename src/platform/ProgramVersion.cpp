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
    QTextStream out(stdout);
    // Help asked anywhere on the line, after a verb or a file too, is the usage and nothing else;
    // after "--" every word is a name ("kovalt-inspect -- -h" reads a file named -h).
    for (int i = 1; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        if (word == QLatin1String("--"))
            break;
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            out << usage;
            if (!usage.endsWith(u'\n'))
                out << '\n';
            return 0;
        }
    }
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--version")) {
        out << name << ' ' << versionText() << '\n';
        return 0;
    }
    return std::nullopt;
}

} // namespace program
