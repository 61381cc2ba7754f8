// Photographs the "Catalogue a disc" window for docs/: a folder is dropped on the title entry, the
// scan runs to its end, the disc identifier is typed; the first picture is taken then, the second
// after "Insert ticked". Run by scripts/screenshot-disc-scan.sh under a virtual X server, over a
// folder of films ffmpeg wrote; titles after the pictures' names are put in the catalogue first.
// With --italian first, the title entry is set to Italian before the drop.
//   disc_scan_shot [--italian] SCANNED.png INSERTED.png FOLDER [TITLE...]
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextStream>

#include "entry/EntryFixture.h"
#include "platform/widgets/LanguageRadio.h"
#include "scanwindow/DiscScanWindow.h"
#include "scanwindow/FoundFilmsModel.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool italian = args.size() > 1 && args.at(1) == QLatin1String("--italian");
    if (italian)
        args.removeAt(1);
    if (args.size() < 4) {
        QTextStream(stderr) << "usage: disc_scan_shot [--italian] SCANNED.png INSERTED.png FOLDER [TITLE...]\n";
        return 2;
    }
    EntryWindows windows;
    for (const QString& title : args.mid(4))
        windows.catalogue.addFilm({.title = title, .id = QStringLiteral("DVD001")});
    TINSERTREC& entry = *windows.entry;
    entry.show();
    if (italian)
        QTest::mouseClick(entry.Radio1, Qt::LeftButton);
    drop(&entry, {args.at(3)});
    DiscScanWindow* window = entry.discScanWindow();
    if (!window || !QTest::qWaitFor([window] { return !window->isScanning(); }, 120000)) {
        QTextStream(stderr) << "the scan did not end\n";
        return 1;
    }
    QTest::keyClicks(window->discBox, QStringLiteral("DVD042"));
    QTest::qWait(300);
    bool saved = window->grab().save(args.at(1), "PNG");
    QTest::mouseClick(window->insertButton, Qt::LeftButton);
    QTest::qWait(300);
    saved = window->grab().save(args.at(2), "PNG") && saved;
    for (const QString& error : windows.dialogs.errors)
        QTextStream(stderr) << "error: " << error << '\n';
    QTextStream(stdout) << window->films->rowCount() << " films; " << window->summary->text() << '\n';
    return saved ? 0 : 1;
}
