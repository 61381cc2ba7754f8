// The "Catalogue a disc" window over a large folder: how long its thread goes without a turn of the
// event loop (so without a repaint) while the scan runs, how long the scan takes through the window,
// the status check at its end and the insert of every film. A timer of 10 ms on the window's thread
// records the longest gap between two of its ticks; the window is on screen and its list repaints as
// films arrive. Figures are printed, never asserted.
//
//   bench_scanwindow              # 2,000 AVI films in folders of 100, 200 of them with an NFO
//   bench_scanwindow 10000        # a chosen number

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/CasedLineEdit.h"
#include "scanwindow/DiscScanWindow.h"
#include "scanwindow/FoundFilmsModel.h"
#include "support/AviWriter.h"
#include "support/TempCatalogue.h"

#include "Timing.h"

namespace {

QTextStream out(stdout);

bool writeFilms(const QString& root, int count) {
    AviWriter avi;
    avi.frames = 90000;
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("%1/Shelf %2").arg(root).arg(i / 100, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const QString name = QStringLiteral("Film.Number.%1.1999.720p.BluRay.x264-GRP").arg(i);
        if (!avi.write(folder + u'/' + name + QStringLiteral(".avi")))
            return false;
        if (i % 10 == 0) {
            QFile nfo(folder + u'/' + name + QStringLiteral(".nfo"));
            if (!nfo.open(QIODevice::WriteOnly))
                return false;
            nfo.write(QStringLiteral("<movie><title>Named Film %1</title><genre>Drama</genre></movie>").arg(i).toUtf8());
        }
    }
    return true;
}

// The longest gap between two ticks of a 10 ms timer on this thread while `busy` holds.
struct StallWatch {
    QTimer timer;
    QElapsedTimer clock;
    double last = 0;
    double longest = 0;
    int ticks = 0;
    StallWatch() {
        timer.setInterval(10);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const double now = ms(clock);
            longest = std::max(longest, now - last);
            last = now;
            ++ticks;
        });
    }
    void start() {
        clock.start();
        last = 0;
        longest = 0;
        ticks = 0;
        timer.start();
    }
    void stop() { timer.stop(); }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    QTemporaryDir work;
    qputenv("XDG_DATA_HOME", work.filePath(QStringLiteral("data")).toUtf8());
    const QString root = work.filePath(QStringLiteral("disc"));
    if (!catalogue.isValid() || !writeFilms(root, count)) {
        out << "cannot write the films\n";
        return 1;
    }
    out << "Catalogue a disc: " << count << " AVI films in folders of 100, a tenth with an NFO\n";

    DiscScanWindow window;
    window.show();
    QTest::keyClicks(window.discBox, QStringLiteral("BENCH"));
    StallWatch watch;
    QElapsedTimer timer;
    watch.start();
    timer.start();
    window.open(true, {root});
    while (window.isScanning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double scan = ms(timer);
    watch.stop();
    out << QStringLiteral("  scan through the window (statuses included) %1 ms, %2 films listed\n")
               .arg(scan, 0, 'f', 1)
               .arg(window.films->rowCount());
    out << QStringLiteral("  longest time without an event-loop turn (no repaint possible) %1 ms over %2 ticks\n")
               .arg(watch.longest, 0, 'f', 1)
               .arg(watch.ticks);

    timer.restart();
    window.films->checkStatuses();
    out << QStringLiteral("  status check of every film against the catalogue %1 ms\n").arg(ms(timer), 0, 'f', 1);

    timer.restart();
    window.insertClick();
    out << QStringLiteral("  Insert ticked (one transaction) %1 ms: %2\n").arg(ms(timer), 0, 'f', 1).arg(window.summary->text());
    out << QStringLiteral("  records in the catalogue %1\n").arg(catalogue.count());
    for (const QString& error : dialogs.errors)
        out << "  error: " << error << '\n';
    return 0;
}
