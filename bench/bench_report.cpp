// The report engine at size: a wanted list of 100,000 titles (2,501 pages) in the preview window
// (page 1 shown, a jump to the last page, memory above an empty preview), its PDF export beside the
// same text written with QPdfWriter in a plain loop, and a cover sheet with four 4000 x 3000 JPEGs.
// With --crafted instead: report files at the format's bounds (memory and time to show them in a 4K
// preview, convert them) and the size of saved report files against their PDF.
// With --pictures instead: report files of large pictures loaded and shown in a 4K preview (memory
// above the empty preview, at each step and at its peak).
// Prints figures; nothing is asserted.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <vector>

#include "app/Product.h"
#include "covers/Unit13.h"
#include "exchange/Unit11.h"
#include "platform/db/TableLayout.h"
#include "platform/db/Table.h"
#include "platform/picture/Picture.h"
#include "platform/report/Fonts.h"
#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/PictureBytes.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportFile.h"
#include "store/CatalogueTables.h"
#include "support/JpegFixtures.h"
#include "support/TempCatalogue.h"

#include "ProcessStatus.h"

namespace {

double residentMb() {
    const long kb = statusKb("VmRSS:");
    return kb < 0 ? -1 : kb / 1024.0;
}

double timeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString titleFor(int i) {
    // Titles of varied length, some long enough to be cut at the band's edge.
    static const QStringList words = {"THE", "LAST", "NIGHT", "OF", "A", "LONG", "ROAD", "HOME",
                                      "RED", "MOON", "RETURN", "CITY", "LIGHTS", "SILENT", "RIVER"};
    QString title = QStringLiteral("%1 ").arg(i, 6, 10, QLatin1Char('0'));
    const int length = 2 + i % 7 + (i % 97 == 0 ? 12 : 0);
    for (int w = 0; w < length; ++w)
        title += words.at((i * 7 + w * 3) % words.size()) + QLatin1Char(' ');
    return title.trimmed().left(100);
}

void fillExchange(const QString& file, int count) {
    db::sql::Connection conn = db::sql::open(file, db::sql::OpenMode::ReadWrite);
    db::sql::Transaction tx(conn.get(), file);
    db::sql::Statement st(conn.get(), QStringLiteral("INSERT INTO records VALUES(?)"), file);
    for (int i = 1; i <= count; ++i) {
        st.bind(1, titleFor(i));
        st.step();
        st.reset();
    }
    db::sql::recount(conn.get(), file);
    tx.commit();
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The floor for the wanted list's PDF: what a program written for this one list needs to draw the
// same pages with QPdfWriter straight. The same fonts and the same texts at the same places: the
// logo and the maker's two texts on page 1; the heading on its grey background on every page; the
// titles, each cut with an ellipsis at the band's right edge as the report cuts it; the page number,
// centred, at the foot. It leaves out only what shows nothing: the white fills under the bands and
// texts, on white paper.
void plainWantedList(const QString& path, db::DataSet& records) {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // Device pixels, fonts at their size on the device, as a program written for this PDF draws.
    const double px = 1200 / 25.4;
    const auto fontOf = [&](double points) {
        QFont font = report::deviceFont(report::Font{QStringLiteral("Verdana"), points, true, Qt::black});
        font.setPixelSize(int(std::lround(points * 25.4 / 72 * px)));
        return font;
    };
    const QFont font = fontOf(10);
    const QFont heading = fontOf(12);
    const QFontMetricsF metrics(font);
    const QString headingText = QStringLiteral("TITLES I NEED");
    const double headingWidth = QFontMetricsF(heading).horizontalAdvance(headingText);
    const double ascent = metrics.ascent();
    const double headingAscent = QFontMetricsF(heading).ascent();
    const QImage logo = TPRINTLIST::logo();
    const auto text = [&](double xMm, double topMm, double fontAscent, const QString& s) {
        painter.drawText(QPointF(xMm * px, topMm * px + fontAscent), s);
    };
    const int titles = records.recordCount();
    const double room = (200 - 12.12) * px;
    int row = 0;
    for (int page = 0; row < titles; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(font);
        if (page == 0) {
            painter.drawImage(QRectF(71.38 * px, 12.12 * px, 66.15 * px, 17.20 * px), logo);
            text(12.12, 12.12, ascent, product::makerNotice);
            text(156.05, 12.12, ascent, product::makerUrlText);
        }
        const double headingTop = page == 0 ? 31.96 : 12.12;
        painter.fillRect(QRectF(12.12 * px, headingTop * px, headingWidth, 5.03 * px), QColor(180, 180, 180));
        painter.setFont(heading);
        text(12.12, headingTop, headingAscent, headingText);
        painter.setFont(font);
        double top = page == 0 ? 41.21 : 21.37;
        for (int r = 0; r < (page == 0 ? 37 : 40) && row < titles; ++r, ++row, top += 6.35) {
            const QString title = records.valueAt(row, QStringLiteral("Title")).toString();
            text(12.12, top, ascent, metrics.elidedText(title, Qt::ElideRight, room));
        }
        const QString number = QString::number(page + 1);
        text(105 - metrics.horizontalAdvance(number) / px / 2, 281.44, ascent, number);
    }
}

// The whole list as PDF through the report engine, turn about with the floor, `runs` times each:
// medians of the wall-clock time and of the processor time, which a busy machine disturbs less.
void pdfAgainstFloor(QTextStream& out, const report::Document& document, db::DataSet& records,
                     const QString& dir, int runs) {
    const QString pdf = dir + QStringLiteral("/list.pdf");
    const QString plainPdf = dir + QStringLiteral("/plain.pdf");
    std::vector<double> exportMs, exportCpu, plainMs, plainCpu;
    for (int run = 0; run < runs; ++run) {
        double cpu = processCpuMs();
        exportMs.push_back(timeMs([&] { report::writePdf(document, pdf); }));
        exportCpu.push_back(processCpuMs() - cpu);
        cpu = processCpuMs();
        plainMs.push_back(timeMs([&] { plainWantedList(plainPdf, records); }));
        plainCpu.push_back(processCpuMs() - cpu);
    }
    out << QStringLiteral("  PDF export of every page:  %1 ms (%2 MB), plain QPdfWriter loop %3 ms (%4 MB): %5x\n"
                          "    processor time:          %6 ms, plain loop %7 ms: %8x (medians of %9 runs, turn about)\n")
               .arg(median(exportMs), 0, 'f', 0)
               .arg(QFileInfo(pdf).size() / 1048576.0, 0, 'f', 1)
               .arg(median(plainMs), 0, 'f', 0)
               .arg(QFileInfo(plainPdf).size() / 1048576.0, 0, 'f', 1)
               .arg(median(exportMs) / median(plainMs), 0, 'f', 2)
               .arg(median(exportCpu), 0, 'f', 0)
               .arg(median(plainCpu), 0, 'f', 0)
               .arg(median(exportCpu) / median(plainCpu), 0, 'f', 2)
               .arg(runs)
           << Qt::flush;
}

// Shows the window (waiting until the display has mapped it) and paints its page now.
void showAndPaint(report::PreviewWindow& window) {
    if (!window.isVisible()) {
        window.show();
        QTest::qWaitForWindowExposed(&window);
    }
    auto* view = window.findChild<report::PageView*>();
    view->repaint();
    // A page heavier than a blink is drawn in steps: until it is whole.
    while (view->isDrawing())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// A page of `ops` made by `fill`, shown in a 3840 x 2160 preview at "Zoom to width", then scrolled
// to its foot: the time to show it and the memory above the empty preview.
void showCrafted(QTextStream& out, const QString& what, QSizeF paper, const report::Page& page, int pages = 1) {
    report::PreviewWindow window;
    window.resize(3840, 2160);
    showAndPaint(window);
    const double before = residentMb();
    const auto document = std::make_shared<report::StoredDocument>(paper, std::vector<report::Page>(size_t(pages), page));
    double peak = before;
    const double shownMs = timeMs([&] {
        window.setDocument(document);
        showAndPaint(window);
    });
    QApplication::processEvents(); // the page drawn ahead
    peak = std::max(peak, residentMb());
    auto* scroll = window.findChild<QScrollArea*>();
    const double footMs = timeMs([&] {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        showAndPaint(window);
    });
    peak = std::max(peak, residentMb());
    out << QStringLiteral("  %1: shown in %2 ms, its foot in %3 ms; resident +%4 MB above the empty preview\n")
               .arg(what)
               .arg(shownMs, 0, 'f', 1)
               .arg(footMs, 0, 'f', 1)
               .arg(peak - before, 0, 'f', 1)
           << Qt::flush;
}

// Report files the format allows at its bounds, and the files a user saves: their cost to show,
// convert and store.
void crafted(QTextStream& out, const QString& dir) {
    out << "crafted report files (preview 3840 x 2160, platform " << QGuiApplication::platformName() << ")\n";
    {
        // The 31 x 10000 mm page is refused now.
        QByteArray file("KVLTQRP\n\1\0\0\0", 12);
        const auto f64 = [&](double v) { file.append(reinterpret_cast<const char*>(&v), 8); };
        f64(31);
        f64(10000);
        file.append(QByteArray("\0\0\0\0\1\0\0\0\0\0\0\0", 12));
        try {
            report::reportFromBytes(file);
            out << "  31 x 10000 mm page: accepted\n";
        } catch (const KovaltError& e) {
            out << "  31 x 10000 mm page (" << file.size() << " bytes): " << e.message() << "\n";
        }
    }
    report::Page fills;
    for (int i = 0; i < 10000; ++i)
        fills.ops.push_back(report::FillOp{QRectF((i % 80) * 10, (i / 80) * 9, 9, 8), QColor::fromHsv(i % 360, 200, 200)});
    showCrafted(out, QStringLiteral("A0 page, 10,000 fills"), QSizeF(841, 1189), fills);
    report::Page strip;
    strip.ops.push_back(report::FillOp{QRectF(0, 0, 10, 1189), Qt::yellow});
    showCrafted(out, QStringLiteral("10 x 1189 mm strip (40 px/mm)"), QSizeF(10, 1189), strip);
    report::Page texts;
    const QString line(25, QLatin1Char('W'));
    for (int i = 0; i < 10000; ++i)
        texts.ops.push_back(report::TextOp{QRectF((i % 40) * 20, (i / 40) * 4.7, 20, 4.5), line,
                                           report::Font{QStringLiteral("Verdana"), 10, true, Qt::black},
                                           report::Align::Left, Qt::white});
    showCrafted(out, QStringLiteral("A0 page, 10,000 texts, 250,000 characters"), QSizeF(841, 1189), texts);
    QImage big(5000, 5000, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    report::Page squares;
    for (int i = 0; i < 1000; ++i) {
        const QRectF square(10 + (i % 40) * 4.5, 10 + (i / 40) * 4.5, 1, 1);
        squares.ops.push_back(report::ImageOp{square, square, big});
    }
    showCrafted(out, QStringLiteral("one 5000 x 5000 picture in 1000 squares of 1 mm"), QSizeF(210, 297), squares);
    const auto squaresDoc = std::make_shared<report::StoredDocument>(QSizeF(210, 297), std::vector<report::Page>{squares});
    const double squaresPdf = timeMs([&] { report::writePdf(*squaresDoc, dir + QStringLiteral("/squares.pdf")); });
    out << QStringLiteral("  that page converted to PDF: %1 ms\n").arg(squaresPdf, 0, 'f', 0) << Qt::flush;

    const auto empty = std::make_shared<report::StoredDocument>(QSizeF(210, 297),
                                                                std::vector<report::Page>(size_t(report::maxReportPages)));
    const QString emptyFile = dir + QStringLiteral("/empty.qrp");
    report::saveReport(*empty, emptyFile);
    std::shared_ptr<const report::Document> loaded;
    const double emptyMs = timeMs([&] {
        loaded = report::loadReport(emptyFile);
        report::writePdf(*loaded, dir + QStringLiteral("/empty.pdf"));
    });
    const double plainEmptyMs = timeMs([&] {
        QPdfWriter writer(dir + QStringLiteral("/plain-empty.pdf"));
        writer.setResolution(1200);
        QPainter painter(&writer);
        for (int page = 1; page < report::maxReportPages; ++page)
            writer.newPage();
    });
    out << QStringLiteral("  %1 empty pages (%2 bytes as report file) converted: %3 ms, %4 MB of PDF;\n"
                          "    the same pages from a plain QPdfWriter loop: %5 ms\n")
               .arg(report::maxReportPages)
               .arg(QFileInfo(emptyFile).size())
               .arg(emptyMs, 0, 'f', 0)
               .arg(QFileInfo(dir + QStringLiteral("/empty.pdf")).size() / 1048576.0, 0, 'f', 1)
               .arg(plainEmptyMs, 0, 'f', 0)
           << Qt::flush;

    out << "saved report files against their PDF\n";
    const auto sizes = [&](const QString& what, const report::Document& document) {
        const QString qrp = dir + QStringLiteral("/s.qrp");
        const QString pdf = dir + QStringLiteral("/s.pdf");
        const double savedMs = timeMs([&] { report::saveReport(document, qrp); });
        report::writePdf(document, pdf);
        const double rssBefore = residentMb();
        double loadMs = timeMs([&] { (void)report::loadReport(qrp); });
        out << QStringLiteral("  %1: %2 KB (saved in %3 ms, loaded in %4 ms), PDF %5 KB, ratio %6 (memory now %7 MB)\n")
                   .arg(what)
                   .arg(QFileInfo(qrp).size() / 1024.0, 0, 'f', 1)
                   .arg(savedMs, 0, 'f', 0)
                   .arg(loadMs, 0, 'f', 0)
                   .arg(QFileInfo(pdf).size() / 1024.0, 0, 'f', 1)
                   .arg(double(QFileInfo(qrp).size()) / double(QFileInfo(pdf).size()), 0, 'f', 2)
                   .arg(rssBefore, 0, 'f', 0)
               << Qt::flush;
    };
    {
        TPRINTLIST list;
        QStringList titles;
        for (int i = 1; i <= 70; ++i)
            titles << titleFor(i);
        list.QuickRep1->setRecords(std::make_shared<report::ListRecords>(QStringLiteral("Title"), titles));
        sizes(QStringLiteral("wanted list, 2 pages"), *list.QuickRep1->layout());
    }
    const auto coverWith = [&](const QList<QPair<QSize, int>>& jpegs) {
        TSTAMPA cover;
        report::ImageFrame* frames[] = {cover.front1, cover.back2};
        for (int i = 0; i < jpegs.size(); ++i) {
            const QString path = fixtures::writeJpeg(dir + QStringLiteral("/j%1.jpg").arg(i), jpegs[i].first, jpegs[i].second);
            const QImage picture = picture::load(path);
            frames[i]->setPicture(picture, report::jpegBytesOf(path, picture.size()));
        }
        return cover.QuickRep1->layout();
    };
    sizes(QStringLiteral("cover sheet, two JPEGs of about 40 KB"), *coverWith({{QSize(800, 800), 75}, {QSize(900, 700), 75}}));
    const QString one = fixtures::writeJpeg(dir + QStringLiteral("/big.jpg"), QSize(6000, 6000), 90);
    out << QStringLiteral("  (the 6000 x 6000 JPEG is %1 KB)\n").arg(QFileInfo(one).size() / 1024.0, 0, 'f', 0);
    sizes(QStringLiteral("cover sheet, one 6000 x 6000 JPEG"), *coverWith({{QSize(6000, 6000), 90}}));
}

double peakResidentMb() {
    const long kb = statusKb("VmHWM:");
    return kb < 0 ? -1 : kb / 1024.0;
}

// Sets the peak resident size back to the present one, so the next peak is that of what follows.
void resetPeakResident() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The report file at `path` loaded and shown in a 3840 x 2160 preview at "Zoom to width" (the page
// drawn ahead too), then scrolled to its foot; memory above the same preview empty, then converted
// to PDF.
void showPictureFile(QTextStream& out, const QString& what, const QString& path, const QString& pdf) {
    report::PreviewWindow window;
    window.resize(3840, 2160);
    showAndPaint(window);
    QApplication::processEvents();
    const double before = residentMb();
    resetPeakResident();
    std::shared_ptr<const report::Document> document;
    const double loadMs = timeMs([&] { document = report::loadReport(path); });
    const double loaded = residentMb();
    const double shownMs = timeMs([&] {
        window.setDocument(document);
        showAndPaint(window);
    });
    QApplication::processEvents(); // the page drawn ahead
    const double shown = residentMb();
    auto* scroll = window.findChild<QScrollArea*>();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    showAndPaint(window);
    const double foot = residentMb();
    const double peak = peakResidentMb();
    const double pdfMs = timeMs([&] { report::writePdf(*document, pdf); });
    const auto* view = window.findChild<report::PageView*>();
    out << QStringLiteral("  %1 (%2 MB file, %3 pages; page drawn %14 pixels wide)\n"
                          "    loaded in %4 ms: +%5 MB; shown in %6 ms: +%7 MB; at its foot +%8 MB; peak +%9 MB "
                          "above the empty preview (%10 MB)\n"
                          "    converted to PDF in %11 ms, %12 MB (memory now %13 MB)\n")
               .arg(what)
               .arg(QFileInfo(path).size() / 1048576.0, 0, 'f', 1)
               .arg(document->pageCount())
               .arg(loadMs, 0, 'f', 0)
               .arg(loaded - before, 0, 'f', 1)
               .arg(shownMs, 0, 'f', 0)
               .arg(shown - before, 0, 'f', 1)
               .arg(foot - before, 0, 'f', 1)
               .arg(peak - before, 0, 'f', 1)
               .arg(before, 0, 'f', 1)
               .arg(pdfMs, 0, 'f', 0)
               .arg(QFileInfo(pdf).size() / 1048576.0, 0, 'f', 1)
               .arg(residentMb(), 0, 'f', 0)
               .arg(std::lround(document->pageSize().width() * view->pixelsPerMm()))
           << Qt::flush;
}

// A smooth picture (a photograph compresses about as well), `size` pixels, in colours of its own.
QImage smoothPicture(QSize size, int hue) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = QColor::fromHsv((hue + x / 40) % 360, 40 + (y * 200 / size.height()), 90 + (x + y) % 160).rgb();
    }
    return image;
}

// Report files of large pictures: one 6000 x 6000 JPEG on a cover sheet (stored scaled to the
// 25,000,000 pixels a picture may have), four 5000 x 5000 JPEGs and four 5000 x 5000 PNGs (the
// 100,000,000 pixels a file may hold) on two A4 pages each.
void pictureFiles(QTextStream& out, const QString& dir) {
    out << "report files of large pictures (preview 3840 x 2160, platform " << QGuiApplication::platformName() << ")\n"
        << Qt::flush;
    const QString cover = dir + QStringLiteral("/cover.qrp");
    const QString jpegs = dir + QStringLiteral("/jpegs.qrp");
    const QString pngs = dir + QStringLiteral("/pngs.qrp");
    {
        TSTAMPA sheet;
        const QString path = fixtures::writeJpeg(dir + QStringLiteral("/big.jpg"), QSize(6000, 6000), 90);
        const QImage picture = picture::load(path);
        sheet.front1->setPicture(picture, report::jpegBytesOf(path, picture.size()));
        report::saveReport(*sheet.QuickRep1->layout(), cover);
    }
    const auto fourOnEachPage = [&](bool asJpeg, const QString& file) {
        report::Page page;
        for (int i = 0; i < 4; ++i) {
            const QImage picture = smoothPicture(QSize(5000, 5000), i * 90);
            QByteArray jpeg;
            if (asJpeg) {
                const QString path = dir + QStringLiteral("/p%1.jpg").arg(i);
                picture.save(path, "jpeg", 90);
                jpeg = report::jpegBytesOf(path, picture.size());
            }
            const QRectF place(10 + (i % 2) * 98, 10 + (i / 2) * 98, 92, 92);
            page.ops.push_back(report::ImageOp{place, place, picture, jpeg});
        }
        report::saveReport(report::StoredDocument(QSizeF(210, 297), {page, page}), file);
    };
    fourOnEachPage(true, jpegs);
    fourOnEachPage(false, pngs);
    showPictureFile(out, QStringLiteral("cover sheet, one 6000 x 6000 JPEG"), cover, dir + QStringLiteral("/cover.pdf"));
    showPictureFile(out, QStringLiteral("four 5000 x 5000 JPEGs on each page"), jpegs, dir + QStringLiteral("/jpegs.pdf"));
    showPictureFile(out, QStringLiteral("four 5000 x 5000 PNGs on each page"), pngs, dir + QStringLiteral("/pngs.pdf"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (app.arguments().contains(QStringLiteral("--crafted"))) {
        QTemporaryDir dir;
        crafted(out, dir.path());
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("--pictures"))) {
        QTemporaryDir dir;
        pictureFiles(out, dir.path());
        return 0;
    }
    // bench_report [TITLES] [--no-pdf | --pdf-only] [--runs N]
    const QStringList args = app.arguments();
    const int titles = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 100000;
    const bool pdfOnly = args.contains(QStringLiteral("--pdf-only"));
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt > 0 && runsAt + 1 < args.size() ? std::max(1, args[runsAt + 1].toInt()) : 3;
    const int pdfRuns = args.contains(QStringLiteral("--no-pdf")) ? 0 : runs;
    TempCatalogue catalogue;
    QTemporaryDir dir;

    out << "filling the exchange table with " << titles << " titles...\n" << Qt::flush;
    fillExchange(catalogue.exchangeFile(), titles);

    // An empty preview, shown and painted: the baseline for memory.
    double emptyMb = 0;
    {
        report::PreviewWindow warm;
        showAndPaint(warm);
        warm.close();
    }
    auto empty = std::make_unique<report::PreviewWindow>();
    showAndPaint(*empty);
    emptyMb = residentMb();

    db::Table exchange;
    exchange.setDatabaseName(store::kAlias);
    exchange.setTableName(store::kExchangeFile);
    exchange.open();
    TPRINTLIST form;
    form.QuickRep1->setDataSet(&exchange);
    if (pdfOnly) {
        pdfAgainstFloor(out, *form.QuickRep1->layout(), exchange, dir.path(), runs);
        return 0;
    }

    report::PreviewWindow window;
    std::shared_ptr<const report::Document> document;
    const double firstPage = timeMs([&] {
        document = form.QuickRep1->layout();
        window.setDocument(document);
        showAndPaint(window);
    });
    // The user's first click comes after the window went idle, when it reads ahead the last page.
    QApplication::processEvents();
    const double lastLayout = timeMs([&] { (void)document->page(document->pageCount() - 1); });
    const double lastPage = timeMs([&] {
        window.showPage(document->pageCount() - 1);
        showAndPaint(window);
    });
    // The table engine's first read near the end of the index, on a cursor of its own.
    db::Table cold;
    cold.setDatabaseName(store::kAlias);
    cold.setTableName(store::kExchangeFile);
    cold.open();
    const double coldReadMs = timeMs([&] { (void)cold.valueAt(cold.recordCount() - 3, QStringLiteral("Title")); });
    const double secondPage = timeMs([&] {
        window.showPage(1);
        showAndPaint(window);
    });
    std::vector<double> jumps;
    for (int i = 0; i < 9; ++i) {
        jumps.push_back(timeMs([&] {
            window.showPage(i % 2 ? 0 : document->pageCount() - 1 - i);
            showAndPaint(window);
        }));
    }
    // Every page once, as a user paging through the whole list would.
    double walkMs = timeMs([&] {
        for (int page = 0; page < document->pageCount(); page += 25) {
            window.showPage(page);
            showAndPaint(window);
        }
    });
    const double previewMb = residentMb();
    out << "wanted list, " << titles << " titles, " << document->pageCount() << " pages (platform "
        << QGuiApplication::platformName() << ")\n";
    out << QStringLiteral("  preview shows page 1:      %1 ms\n").arg(firstPage, 0, 'f', 1);
    out << QStringLiteral("  jump to the last page:     %1 ms (then median of 9 jumps %2 ms)\n")
               .arg(lastPage, 0, 'f', 1)
               .arg(median(jumps), 0, 'f', 1);
    out << QStringLiteral("  (the table engine's first read at the end of its index, cold: %1 ms; the last page's\n"
                          "   operations made again after the read-ahead: %2 ms)\n")
               .arg(coldReadMs, 0, 'f', 1)
               .arg(lastLayout, 0, 'f', 1);
    out << QStringLiteral("  then back to page 2:       %1 ms\n").arg(secondPage, 0, 'f', 1);
    out << QStringLiteral("  every 25th page shown:     %1 ms per page\n")
               .arg(walkMs / ((document->pageCount() + 24) / 25), 0, 'f', 1);
    out << QStringLiteral("  resident memory:           %1 MB with the empty preview, %2 MB with the list (+%3 MB)\n")
               .arg(emptyMb, 0, 'f', 1)
               .arg(previewMb, 0, 'f', 1)
               .arg(previewMb - emptyMb, 0, 'f', 1)
           << Qt::flush;
    empty.reset();

    if (pdfRuns > 0)
        pdfAgainstFloor(out, *document, exchange, dir.path(), pdfRuns);

    // The cover sheet with four 4000 x 3000 JPEGs (decoding them is the caller's part, timed apart).
    QList<QImage> pictures;
    const double decodeMs = timeMs([&] {
        for (int i = 0; i < 4; ++i) {
            const QString path = fixtures::writeJpeg(dir.filePath(QStringLiteral("c%1.jpg").arg(i)),
                                                     QSize(4000, 3000));
            pictures << picture::load(path);
        }
    });
    TSTAMPA cover;
    report::PreviewWindow coverWindow;
    double assignMs = 0;
    const double coverMs = timeMs([&] {
        assignMs = timeMs([&] {
            cover.front1->setPicture(pictures[0]);
            cover.back1->setPicture(pictures[1]);
            cover.front2->setPicture(pictures[2]);
            cover.back2->setPicture(pictures[3]);
        });
        coverWindow.setDocument(cover.QuickRep1->layout());
        showAndPaint(coverWindow);
    });
    out << QStringLiteral("cover sheet, four 4000 x 3000 JPEGs\n");
    out << QStringLiteral("  frames filled, preview shows the page: %1 ms, of which the four picture copies %2 ms\n"
                          "  (writing and decoding the JPEGs before: %3 ms, picture format %4)\n")
               .arg(coverMs, 0, 'f', 1)
               .arg(assignMs, 0, 'f', 1)
               .arg(decodeMs, 0, 'f', 0)
               .arg(int(pictures[0].format()));
    return 0;
}
