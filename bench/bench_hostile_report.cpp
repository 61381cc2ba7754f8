// Crafted report files that keep every bound of one page but not of the whole document, and the
// real reports beside them: each written, then converted by kovalt-report (time, the process's peak
// memory, the exit and its message, the PDF's size), then loaded and shown in the preview in this
// process (time to the first whole page, memory above the empty preview, how soon Escape closes it).
//
// bench_hostile_report [--only WORD]   (WORD: part of a case's name; the cover sheet always runs)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtEndian>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "ProcessStatus.h"
#include "Timing.h"
#include "exchange/Unit11.h"
#include "platform/Error.h"
#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Records.h"
#include "platform/report/ReportFile.h"
#include "support/JpegFixtures.h"
#include "support/CountedTitles.h"
#include "support/LittleEndianBytes.h"

// Builds report files byte by byte in memory, then measures converting and showing them. main
// starts a second run of itself with --write, which saves the files into a temporary directory;
// the first run converts each one in a child process and afterwards opens each in a preview window
// of its own. Both runs call cases(), so they agree on the names, and the files on disk are what
// passes between them. runChild takes its figures from wait4, preview from /proc. The conversions
// must come before the previews, whose memory would otherwise count in the children's peaks.
extern char** environ;

namespace {

QByteArray rect(double x, double y, double w, double h) {
    return f64(x) + f64(y) + f64(w) + f64(h);
}

// A report file of the present version around `pages` (page size, count and pages, unpacked) with
// JPEG pictures.
QByteArray reportFile(const QByteArray& pages, const QList<QByteArray>& jpegs = {}) {
    // The explicit lengths matter: the version bytes contain zeros, and without the 4 the text
    // would end after its first byte.
    QByteArray file = QByteArray("KVLTQRP\n", 8) + QByteArray("\2\0\0\0", 4) + u32(quint32(jpegs.size()));
    for (const QByteArray& jpeg : jpegs)
        file += QByteArray(1, '\2') + u32(quint32(jpeg.size())) + jpeg;
    // qCompress puts a four-byte big-endian length in front of the zlib data. It is cut off here
    // because the format carries its own little-endian sizes, unpacked first and then packed.
    const QByteArray packed = qCompress(pages, 6).mid(4);
    return file + u32(quint32(pages.size())) + u32(quint32(packed.size())) + packed;
}

// The count must equal the number of page blocks appended after these 20 bytes.
QByteArray a4(int pageCount) {
    return f64(210) + f64(297) + u32(quint32(pageCount));
}

// Lays the fills out on a grid of 100 columns: number 9,999 starts at 198 by 287.1 and ends at
// 199.9 by 289.9, still inside A4. A fill takes 1 + 32 + 4 = 37 bytes, so a page of 10,000 takes
// 370,004 and 725 pages about 268 MB unpacked. The pages are identical, so they pack very small.
QByteArray fillsFile(int pageCount, int fills) {
    QByteArray page = u32(quint32(fills));
    for (int i = 0; i < fills; ++i)
        page += QByteArray(1, '\1') + rect((i % 100) * 2, (i / 100) * 2.9, 1.9, 2.8) +
                u32(QColor::fromHsv(i % 360, 200, 200).rgba());
    return reportFile(a4(pageCount) + page.repeated(pageCount));
}

// Fills at places and in colours that hardly pack: the largest file's worth of pages the format
// takes (255 MB unpacked, 175 MB packed), every page different.
QByteArray unpackableFillsFile(int pageCount) {
    // The fixed seed gives the same numbers in every run, so figures from different runs can be
    // compared.
    QRandomGenerator random(1);
    QByteArray pages = a4(pageCount);
    for (int p = 0; p < pageCount; ++p) {
        pages += u32(10000);
        for (int i = 0; i < 10000; ++i)
            pages += QByteArray(1, '\1') + rect(random.bounded(65536) / 327.0, random.bounded(65536) / 220.0,
                                                random.bounded(65536) / 6553.0, random.bounded(65536) / 6553.0) +
                     u32(random.generate());
    }
    return reportFile(pages);
}

// Uses the grid of fillsFile, but each text takes 60 bytes without any characters: 10,000 make a
// page of 600,004 bytes, and 440 pages about 264 MB unpacked.
QByteArray emptyTextsFile(int pageCount, int texts) {
    QByteArray page = u32(quint32(texts));
    for (int i = 0; i < texts; ++i)
        page += QByteArray(1, '\2') + rect((i % 100) * 2, (i / 100) * 2.9, 1.9, 2.8) + u32(0) + u32(0) + f64(10) + QByteArray(1, '\0') + u32(0xff000000u) + QByteArray(1, '\0') +
                QByteArray(1, '\0') + u32(0);
    return reportFile(a4(pageCount) + page.repeated(pageCount));
}

// `index` counts from 0 in the order of the list given to reportFile. The second rectangle is the
// whole A4 page for every picture.
QByteArray pictureOp(quint32 index, double x, double y, double w, double h) {
    return QByteArray(1, '\3') + rect(x, y, w, h) + rect(0, 0, 210, 297) + u32(index);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// One 25-million-pixel JPEG drawn at 10,000 sizes on one page.
QByteArray pictureAtManySizes(const QString& dir) {
    const QByteArray jpeg = readAll(fixtures::writeJpeg(dir + QStringLiteral("/one.jpg"), QSize(5000, 5000), 60));
    QByteArray page = u32(10000);
    // No two sizes are equal: they grow from 20 x 20 to 199.98 x 289.97, which with the offset of
    // 5 still ends inside the page.
    for (int i = 0; i < 10000; ++i)
        page += pictureOp(0, 5, 5, 20 + i * 0.018, 20 + i * 0.027);
    return reportFile(a4(1) + page, {jpeg});
}

// Four distinct 25-million-pixel JPEGs, each on every one of 26,000 pages.
QByteArray fourCoversOnEveryPage(const QString& dir) {
    QList<QByteArray> jpegs;
    for (int i = 0; i < 4; ++i)
        jpegs << readAll(fixtures::writeJpeg(dir + QStringLiteral("/cover%1.jpg").arg(i), QSize(5000, 5000), 40 + i));
    // Places the pictures two by two: number 3 starts at 105 by 145 and ends at 200 by 275.
    QByteArray page = u32(4);
    for (quint32 i = 0; i < 4; ++i)
        page += pictureOp(i, 5 + (i % 2) * 100, 5 + (i / 2) * 140, 95, 130);
    // A page is only 4 + 4 x 69 = 280 bytes, so 26,000 of them unpack to about 7.3 MB, yet they
    // ask for 104,000 drawings of the four stored pictures.
    return reportFile(a4(26000) + page.repeated(26000), jpegs);
}

struct Child {
    // The raw status from wait4, to be read with WIFEXITED and its companions. The -1 stays when
    // the program could not be started, and exitText then prints -1 too.
    int status = -1;
    double ms = 0;
    double peakMb = 0;
    QString firstError;
};

// Runs `args` (kovalt-report beside this program), its standard error to `errPath`.
Child runChild(const QStringList& args, const QString& errPath) {
    // argv below points into these byte arrays, so they must live until posix_spawn has returned.
    QList<QByteArray> held;
    for (const QString& arg : args)
        held << QFile::encodeName(arg);
    std::vector<char*> argv;
    for (QByteArray& arg : held)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, QFile::encodeName(errPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Child child;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return child;
    rusage usage{};
    // Waits for this one child and takes its own usage, so earlier children do not count. On Linux
    // ru_maxrss is in KiB, hence the division by 1024.
    wait4(pid, &child.status, 0, &usage);
    child.ms = ms(timer);
    child.peakMb = usage.ru_maxrss / 1024.0;
    posix_spawn_file_actions_destroy(&actions);
    // The prefix is 15 characters long, and mid(15) leaves the bare message. With several such
    // lines the last one is kept; with none the message stays empty.
    for (const QString& line : QString::fromLocal8Bit(readAll(errPath)).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("kovalt-report: ")))
            child.firstError = line.mid(15);
    }
    return child;
}

double residentMb() {
    return statusKb("VmRSS:") / 1024.0;
}

double peakResidentMb() {
    return statusKb("VmHWM:") / 1024.0;
}

// Writing 5 to clear_refs makes Linux set VmHWM back to the present resident size. If the file
// can't be opened, the peak remains that of the process's whole life so far.
void resetPeakResident() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Loaded and shown in a 1920 x 1080 preview until its first page is whole; then Escape.
void preview(QTextStream& out, const QString& qrp) {
    auto window = std::make_unique<report::PreviewWindow>();
    window->resize(1920, 1080);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        out << "    (the window was not exposed)\n";
    QApplication::processEvents();
    // Taken once the empty window has been shown and its events handled, so the figures printed
    // later hold only what the document adds.
    const double before = residentMb();
    resetPeakResident();
    QElapsedTimer timer;
    timer.start();
    std::shared_ptr<const report::Document> document;
    // A refusal is a result like any other: its time, peak and message are printed, and the next
    // case goes on.
    try {
        document = report::loadReport(qrp);
    } catch (const KovaltError& e) {
        out << QStringLiteral("    preview: refused in %1 s, peak +%2 MB: %3\n")
                   .arg(ms(timer) / 1000, 0, 'f', 2)
                   .arg(peakResidentMb() - before, 0, 'f', 0)
                   .arg(e.message())
            << Qt::flush;
        return;
    }
    const double loadedMs = ms(timer);
    if (const report::DocumentWork* work = document->knownWork())
        out << QStringLiteral("    %1 pages, %2 operations, %3 million picture pixels a PDF writes, about %4 MB of PDF\n")
                   .arg(document->pageCount())
                   .arg(work->ops())
                   .arg(work->picturePixelsWritten() / 1e6, 0, 'f', 1)
                   .arg(work->projectedPdfBytes() / (1024 * 1024));
    window->setDocument(document);
    auto* view = window->findChild<report::PageView*>();
    // repaint() paints at once instead of queueing, so the page has been asked for before the loop
    // looks at isDrawing(). The loop has no time limit.
    view->repaint();
    while (view->isDrawing())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double shownMs = ms(timer);
    // The last page, then Escape while a page is being drawn.
    window->showPage(document->pageCount() - 1);
    view->repaint();
    QElapsedTimer escape;
    escape.start();
    // keyClick returns after the window has handled the key, so the time includes whatever the
    // window does before it closes.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    const double escapeMs = ms(escape);
    const bool closed = !window->isVisible();
    out << QStringLiteral("    preview: loaded in %1 s, first page whole at %2 s, peak +%3 MB; Escape %4 in %5 ms\n")
               .arg(loadedMs / 1000, 0, 'f', 2)
               .arg(shownMs / 1000, 0, 'f', 2)
               .arg(peakResidentMb() - before, 0, 'f', 0)
               .arg(closed ? QStringLiteral("closed it") : QStringLiteral("did not close it"))
               .arg(escapeMs, 0, 'f', 0)
        << Qt::flush;
}

struct Case {
    QString name;
    QString file;
    // Called only in the --write run; the measuring run uses just the name and the file name.
    std::function<QByteArray(const QString& dir)> bytes;
};

QList<Case> cases() {
    return {
        {QStringLiteral("725 pages of 10,000 fills"), QStringLiteral("fills.qrp"), [](const QString&) { return fillsFile(725, 10000); }},
        {QStringLiteral("690 pages of 10,000 fills that hardly pack"), QStringLiteral("unpackable.qrp"), [](const QString&) { return unpackableFillsFile(690); }},
        {QStringLiteral("440 pages of 10,000 empty texts"), QStringLiteral("texts.qrp"), [](const QString&) { return emptyTextsFile(440, 10000); }},
        {QStringLiteral("one 5000 x 5000 JPEG at 10,000 sizes on one page"), QStringLiteral("sizes.qrp"), pictureAtManySizes},
        {QStringLiteral("four 5000 x 5000 JPEGs on each of 26,000 pages"), QStringLiteral("covers.qrp"), fourCoversOnEveryPage},
        {QStringLiteral("real: wanted list of 1,000,000 titles, 25,001 pages"), QStringLiteral("list.qrp"), [](const QString&) {
             TPRINTLIST form;
             form.QuickRep1->setRecords(std::make_shared<CountedTitles>(1'000'000));
             return report::reportBytes(*form.QuickRep1->layout());
         }},
    };
}

// The files are made by a second run of this program, so this one stays small: a child's peak
// memory as the system reports it is at least its parent's when it was started.
void writeFiles(const QString& dir, const QString& only) {
    for (const Case& c : cases()) {
        if (!only.isEmpty() && !c.name.contains(only))
            continue;
        QFile file(dir + QLatin1Char('/') + c.file);
        file.open(QIODevice::WriteOnly);
        file.write(c.bytes(dir));
    }
    // One flat colour makes a small PNG, but its 64 million pixels take 256 MB once decoded at
    // four bytes each.
    QImage big(8000, 8000, QImage::Format_RGB32);
    big.fill(QColor(40, 90, 160));
    big.save(dir + QStringLiteral("/big.png"));
    // The program's own bound, 100 million pixels, as a photograph is stored.
    QImage largest(10000, 10000, QImage::Format_RGB32);
    // Varied pixels keep the JPEG from shrinking as a flat colour would. Red and green rise
    // slowly, x = 5000 giving 5000 * 255 / 10000 = 127, while blue changes from each pixel to the
    // next.
    for (int y = 0; y < largest.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(largest.scanLine(y));
        for (int x = 0; x < largest.width(); ++x)
            row[x] = qRgb(x * 255 / largest.width(), y * 255 / largest.height(), (x ^ y) & 0xff);
    }
    largest.save(dir + QStringLiteral("/largest.jpg"), "jpg", 85);
}

// Whether the PDF exists decides between its size and the error message, so callers must remove an
// earlier PDF first. A child ended by a signal shows as exit -1.
QString exitText(const Child& child, const QString& pdf) {
    return QStringLiteral("%1 s, peak %2 MB, exit %3%4")
        .arg(child.ms / 1000, 0, 'f', 2)
        .arg(child.peakMb, 0, 'f', 0)
        .arg(WIFEXITED(child.status) ? WEXITSTATUS(child.status) : -1)
        .arg(QFileInfo::exists(pdf) ? QStringLiteral(", PDF %1 MB").arg(QFileInfo(pdf).size() / 1e6, 0, 'f', 1)
                                    : QStringLiteral(": ") + child.firstError);
}

} // namespace

int main(int argc, char** argv) {
    // Copied before QApplication is made, because it takes the options it knows out of argc and
    // argv.
    const QStringList args = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    // A last --only without a word after it counts as no filter, and every case runs.
    const qsizetype onlyAt = args.indexOf(QStringLiteral("--only"));
    const QString only = onlyAt > 0 && onlyAt + 1 < args.size() ? args[onlyAt + 1] : QString();
    if (args.size() > 2 && args[1] == QLatin1String("--write")) {
        QApplication app(argc, argv);
        writeFiles(args[2], only);
        return 0;
    }
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-report");
    QTemporaryDir dir;
    // Set after QApplication, so this process keeps the platform it started with for the previews,
    // while runChild hands the changed environment on.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // for the children
    QStringList writer{QCoreApplication::applicationFilePath(), QStringLiteral("--write"), dir.path()};
    if (!only.isEmpty())
        writer << QStringLiteral("--only") << only;
    runChild(writer, dir.filePath(QStringLiteral("err.txt")));
    // This is the least a child's peak can show, so the figures below are to be read against it.
    out << "this process before the children: peak " << QString::number(peakResidentMb(), 'f', 0) << " MB\n";

    QList<Case> chosen;
    for (const Case& c : cases()) {
        if (only.isEmpty() || c.name.contains(only))
            chosen << c;
    }
    out << "kovalt-report convert (its own process):\n";
    for (const Case& c : chosen) {
        const QString qrp = dir.filePath(c.file);
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QFile::remove(pdf);
        const Child child = runChild({tool, QStringLiteral("convert"), qrp, pdf}, dir.filePath(QStringLiteral("err.txt")));
        out << "  " << c.name << " (" << QString::number(QFileInfo(qrp).size() / 1e6, 'f', 2) << " MB): "
            << exitText(child, pdf) << "\n" << Qt::flush;
    }
    // A cover sheet with a large picture in a frame, through the program's own picture path.
    for (const auto& [file, what] : {std::pair{"big.png", "an 8000 x 8000 PNG"}, std::pair{"largest.jpg", "a 10000 x 10000 JPEG"}}) {
        const QString picture = dir.filePath(QString::fromLatin1(file));
        const QString pdf = dir.filePath(QStringLiteral("cover.pdf"));
        QFile::remove(pdf);
        const Child child = runChild({tool, QStringLiteral("cover-sheet"), QStringLiteral("--front1"), picture, pdf},
                                     dir.filePath(QStringLiteral("err.txt")));
        out << "  cover-sheet --front1 " << what << ": " << exitText(child, pdf) << "\n" << Qt::flush;
    }
    out << "preview (in this process, 1920 x 1080):\n";
    for (const Case& c : chosen) {
        out << "  " << c.name << "\n";
        preview(out, dir.filePath(c.file));
    }
    return 0;
}
