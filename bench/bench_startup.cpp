// Start-up to the main menu on screen, whole process: the real program is started again and again
// with a temporary engine configuration, and the time from launching it to its "menu shown" line
// (written after the menu's first paint) is measured, then to its "windows made" line (the other
// seventeen windows created). Beside it, in the same run and turn about, the floor: a bare Qt Widgets
// program showing one 692 x 473 window (startup_floor). Then the system calls of one start of each,
// counted by strace when it is installed. Catalogues: empty and 100,000 records.
//
//   bench_startup [runs]              figures for both catalogues (default 15 runs each)
//   bench_startup --fill FILE N       adds N sample films to an existing catalogue table file

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "support/TempCatalogue.h"

#include "Timing.h"

namespace {

struct Launch {
    double shown = -1; // ms to "menu shown"
    double made = -1;  // ms to "windows made" (-1 when the program does not write it)
};

QProcessEnvironment environment(bool quitAtMenu) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KOVALT_QUIT_WHEN_SHOWN"), quitAtMenu ? QStringLiteral("menu") : QStringLiteral("1"));
    env.insert(QStringLiteral("KOVALT_ENGINE_CONFIG"), qEnvironmentVariable("KOVALT_ENGINE_CONFIG"));
    return env;
}

Launch launch(const QString& program, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    Launch result;
    if (!process.waitForStarted(10000))
        return result;
    QByteArray out;
    while (process.state() == QProcess::Running || process.bytesAvailable() > 0) {
        if (!process.waitForReadyRead(30000) && process.bytesAvailable() == 0)
            break;
        out += process.readAllStandardOutput();
        const double ms = clock.nsecsElapsed() / 1e6;
        if (result.shown < 0 && out.contains("menu shown"))
            result.shown = ms;
        if (result.made < 0 && out.contains("windows made"))
            result.made = ms;
    }
    process.waitForFinished(30000);
    return result;
}

QString figures(const QList<double>& times) {
    QList<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return QStringLiteral("median %1 ms  min %2 ms  max %3 ms")
        .arg(median(times), 6, 'f', 1)
        .arg(sorted.first(), 6, 'f', 1)
        .arg(sorted.last(), 6, 'f', 1);
}

// System calls of one start (all threads), to the menu on screen; -1 without strace.
long systemCalls(const QString& program, const QProcessEnvironment& env, QString* futex) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return -1;
    QTemporaryDir dir;
    const QString summary = dir.filePath(QStringLiteral("calls"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.start(strace, {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("-o"), summary, program});
    process.waitForFinished(60000);
    QFile file(summary);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    long total = -1;
    for (const QString& line : QString::fromLocal8Bit(file.readAll()).split(u'\n')) {
        const QStringList cells = line.simplified().split(u' ');
        if (cells.size() >= 5 && cells.last() == QLatin1String("futex"))
            *futex = cells.at(3);
        if (!cells.isEmpty() && cells.last() == QLatin1String("total"))
            total = cells.at(3).toLong();
    }
    return total;
}

void measure(QTextStream& out, const QString& label, const QString& program, const QString& floor, int runs) {
    const QProcessEnvironment env = environment(false);
    launch(program, env); // warm the file cache
    launch(floor, env);
    QList<double> shown, made, floorShown;
    for (int i = 0; i < runs; ++i) {
        const Launch a = launch(program, env);
        const Launch b = launch(floor, env);
        if (a.shown < 0 || a.made < 0 || b.shown < 0) {
            out << label << ": a program did not show its window" << Qt::endl;
            return;
        }
        shown << a.shown;
        made << a.made;
        floorShown << b.shown;
    }
    const QString platform = env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    out << label << QStringLiteral("  (%1 runs each, turn about, platform %2)").arg(runs).arg(platform) << Qt::endl;
    out << QStringLiteral("  floor: one bare window shown    %1").arg(figures(floorShown)) << Qt::endl;
    out << QStringLiteral("  kovalt: menu shown              %1   ratio %2")
               .arg(figures(shown))
               .arg(median(shown) / median(floorShown), 0, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("  kovalt: all eighteen windows    %1").arg(figures(made)) << Qt::endl;
    QString floorFutex, menuFutex, allFutex;
    const long floorCalls = systemCalls(floor, env, &floorFutex);
    const long menuCalls = systemCalls(program, environment(true), &menuFutex);
    const long allCalls = systemCalls(program, env, &allFutex);
    if (floorCalls > 0)
        out << QStringLiteral("  system calls: floor %1 (futex %2); kovalt to the menu %3 (futex %4), ratio %5; "
                              "with all windows %6 (futex %7)")
                   .arg(floorCalls)
                   .arg(floorFutex.isEmpty() ? QStringLiteral("0") : floorFutex)
                   .arg(menuCalls)
                   .arg(menuFutex.isEmpty() ? QStringLiteral("0") : menuFutex)
                   .arg(double(menuCalls) / floorCalls, 0, 'f', 2)
                   .arg(allCalls)
                   .arg(allFutex.isEmpty() ? QStringLiteral("0") : allFutex)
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
    const QDir here(QCoreApplication::applicationDirPath());
    const QString program = here.filePath(QStringLiteral("kovalt"));
    const QString floor = here.filePath(QStringLiteral("startup_floor"));
    for (const QString& needed : {program, floor}) {
        if (!QFileInfo(needed).isExecutable()) {
            out << "build the kovalt and startup_floor targets first: " << needed << Qt::endl;
            return 1;
        }
    }
    {
        TempCatalogue empty;
        measure(out, QStringLiteral("empty catalogue"), program, floor, runs);
    }
    {
        TempCatalogue big;
        big.insertRecords(100000);
        measure(out, QStringLiteral("100,000-record catalogue"), program, floor, runs);
    }
    return 0;
}
