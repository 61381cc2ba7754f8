// Writes every picture the windows draw (src/app/Artwork.cpp) as PNG files into a folder, and the
// processor time each took to draw (all threads of the process, so a busy machine counts less), so two
// versions of the drawing code can be compared pixel by pixel and timed.
//   artwork-dump FOLDER

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <ctime>
#include <functional>

#include "app/Artwork.h"

// Draws a fixed list of pictures through the artwork functions and passes each to one local
// helper, which times the drawing, writes the images and prints a line to standard output. Two
// small adapters turn pixmaps into the image lists that helper expects. Pixmaps are kept by key
// once drawn, so a time means real drawing only on the first request for a key in a run. The
// application object comes first because pixmaps and fonts need it.
int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    QTextStream out(stdout);
    // The name becomes the file stem and the position in the list its suffix: "help" with two
    // images gives help-0.png and help-1.png.
    auto save = [&](const QString& name, const std::function<QList<QImage>()>& draw) {
        auto cpu = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
        };
        const double start = cpu();
        const QList<QImage> images = draw();
        // The clock is read before the PNG files are written, so encoding and disk work stay out
        // of the figure, while the conversion from pixmap to image inside draw() is counted.
        const double ms = cpu() - start;
        for (int i = 0; i < images.size(); ++i)
            images[i].save(folder.filePath(QStringLiteral("%1-%2.png").arg(name).arg(i)), "PNG");
        out << QStringLiteral("%1 %2 ms\n").arg(name, -28).arg(ms, 7, 'f', 2);
    };
    auto one = [](const QPixmap& p) { return QList<QImage>{p.toImage()}; };
    auto many = [](const QList<QPixmap>& list) {
        QList<QImage> images;
        for (const QPixmap& p : list)
            images << p.toImage();
        return images;
    };
    // Variants 0 to 5 use each of the six accent colours once as the main tint.
    for (int variant = 0; variant < 6; ++variant)
        save(QStringLiteral("background-692x473-%1").arg(variant),
             [=] { return one(artwork::background(QSize(692, 473), variant)); });
    save(QStringLiteral("background-232x153-3"), [=] { return one(artwork::background(QSize(232, 153), 3)); });
    save(QStringLiteral("background-500x400-3"), [=] { return one(artwork::background(QSize(500, 400), 3)); });
    save(QStringLiteral("banner-400x100"), [=] { return many(artwork::banner(QSize(400, 100))); });
    const QStringList words{"Browse Records", "Insert Titles", "Edit Database",
                            "Kovalt eXchange", "Statistics", "Print Studio"};
    // Image 0 of each button is the plain face, image 1 the highlighted one.
    for (int i = 0; i < words.size(); ++i)
        save(QStringLiteral("button-%1").arg(i), [=] {
            return QList<QImage>{artwork::buttonFace(words[i], QSize(190, 65), false).toImage(),
                                 artwork::buttonFace(words[i], QSize(190, 65), true).toImage()};
        });
    save(QStringLiteral("help"), [=] {
        return QList<QImage>{artwork::helpButtonFace(false).toImage(), artwork::helpButtonFace(true).toImage()};
    });
    for (int i = 0; i < 6; ++i) {
        save(QStringLiteral("decoration-60-%1").arg(i), [=] { return one(artwork::decoration(i, QSize(60, 60))); });
        // A wide box shows that the symbol stays square and centred.
        save(QStringLiteral("decoration-150x50-%1").arg(i),
             [=] { return one(artwork::decoration(i, QSize(150, 50))); });
    }
    save(QStringLiteral("cover-frame"), [=] { return one(artwork::coverFrame(QSize(281, 370))); });
    save(QStringLiteral("placeholder"), [=] { return QList<QImage>{artwork::placeholderCover()}; });
    save(QStringLiteral("clapper"), [=] { return many(artwork::clapper(QSize(60, 60))); });
    save(QStringLiteral("title-browse"), [=] { return one(artwork::titleBanner("Browse", QSize(260, 50))); });
    save(QStringLiteral("title-new"), [=] { return one(artwork::titleBanner("New Title", QSize(300, 50))); });
    save(QStringLiteral("icon"), [=] {
        return QList<QImage>{artwork::appIcon(64).toImage(), artwork::appIcon(256).toImage()};
    });
    return 0;
}
