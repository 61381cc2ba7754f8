// Photographs the title entry window after film files are dropped on it, for docs/. Run by
// scripts/screenshot-film-drop.sh under a virtual X server, with films ffmpeg wrote; each argument
// after the picture's name is one drop (several files in one argument are parted by ":"), so a
// film in two parts can arrive as two drops.
//   film_drop_shot OUT.png FILE[:FILE...] [FILE...]
#include <QApplication>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>

#include "EntryFixture.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: film_drop_shot OUT.png FILE[:FILE...] [FILE...]\n";
        return 2;
    }
    EntryWindows windows;
    TINSERTREC& entry = *windows.entry;
    entry.show();
    for (const QString& files : args.mid(2))
        drop(&entry, files.split(u':'));
    for (const auto& asked : windows.dialogs.asked)
        QTextStream(stderr) << "message: " << asked.text << '\n';
    int status = 0;
    QTimer::singleShot(500, &app, [&] {
        status = entry.grab().save(args.at(1), "PNG") ? 0 : 1;
        QTextStream(stdout) << entry.Edit1->text() << " | " << entry.boxVideoCodec->text() << " | "
                            << entry.BOXAUDIOCODEC->text() << " " << entry.BOXAUDIOBIT->text() << '\n';
        app.quit();
    });
    app.exec();
    return status;
}
