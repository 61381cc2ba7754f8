// Start-up to the main menu on screen, whole process: the real program is started again and again
// with a temporary engine configuration, and the time from launching it to its "menu shown" line
// (written after the menu's first paint) is measured. Catalogues: empty and 100,000 records.
//
//   bench_startup [runs]              figures for both catalogues (default 15 runs each)
//   bench_startup --fill FILE N       adds N sample films to an existing catalogue table file

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

#include "support/TempCatalogue.h"

namespace {

// One launch: milliseconds until the menu was on screen, or -1 when the program failed.
double launch(const QString& program, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return -1;
    QByteArray out;
    while (!out.contains("menu shown")) {
        if (!process.waitForReadyRead(30000))
            break;
        out += process.readAllStandardOutput();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    process.waitForFinished(30000);
    return out.contains("menu shown") ? ms : -1;
}

void measure(QTextStream& out, const QString& label, const QString& program, int runs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KOVALT_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("KOVALT_ENGINE_CONFIG"), qEnvironmentVariable("KOVALT_ENGINE_CONFIG"));
    launch(program, env); // warm the file cache
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = launch(program, env);
        if (ms < 0) {
            out << label << ": the program did not show its menu" << Qt::endl;
            return;
        }
        times << ms;
    }
    std::sort(times.begin(), times.end());
    out << QStringLiteral("%1  median %2 ms  min %3 ms  max %4 ms  (%5 runs, platform %6)")
               .arg(label, -26)
               .arg(times.at(times.size() / 2), 0, 'f', 1)
               .arg(times.first(), 0, 'f', 1)
               .arg(times.last(), 0, 'f', 1)
               .arg(runs)
               .arg(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")))
        << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--fill")) {
        TempCatalogue::insertRecordsInto(args.at(2), args.at(3).toInt());
        return 0;
    }
    const int runs = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 15;
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kovalt"));
    if (!QFileInfo(program).isExecutable()) {
        out << "build the kovalt target first: " << program << Qt::endl;
        return 1;
    }
    {
        TempCatalogue empty;
        measure(out, QStringLiteral("empty catalogue"), program, runs);
    }
    {
        TempCatalogue big;
        big.insertRecords(100000);
        measure(out, QStringLiteral("100,000-record catalogue"), program, runs);
    }
    return 0;
}
