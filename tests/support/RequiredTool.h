#pragma once
// Outside programs a test runs (ffmpeg, pdfinfo, ...). scripts/install-deps.sh installs every one.
// Where one is missing, or cannot do what the test needs, a developer's quick run skips the test;
// under CI=true the test fails with a message naming the Debian package, since a skip there would
// hide exactly the evidence the test exists for. Include as "support/RequiredTool.h".
//
//   KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");   // declares QString ffmpeg, the program's path

#include <QStandardPaths>
#include <QString>
#include <QtTest>

namespace support {

// True when the tests run under continuous integration (CI=true, as CI services set it).
inline bool underCi() {
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

inline QString missingTool(const QString& program, const QString& package) {
    return QStringLiteral("%1 is not installed: install the Debian package %2 (scripts/install-deps.sh)")
        .arg(program, package);
}

} // namespace support

// Skips the test outside CI, fails it under CI, with `message`.
#define KOVALT_SKIP_OUTSIDE_CI(message)                                                                      \
    do {                                                                                                     \
        if (support::underCi())                                                                              \
            QFAIL(qPrintable(message));                                                                      \
        QSKIP(qPrintable(message));                                                                          \
    } while (false)

#define KOVALT_REQUIRE_TOOL(variable, program, package)                                                      \
    const QString variable = QStandardPaths::findExecutable(QStringLiteral(program));                        \
    if (variable.isEmpty())                                                                                  \
    KOVALT_SKIP_OUTSIDE_CI(support::missingTool(QStringLiteral(program), QStringLiteral(package)))
