// The report engine at size: a wanted list of 100,000 titles (2,501 pages) in the preview window
// (page 1 shown, a jump to the last page, memory above an empty preview), its PDF export beside the
// same text written with QPdfWriter in a plain loop, and a cover sheet with four 4000 x 3000 JPEGs.
// Prints figures; nothing is asserted.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

#include "covers/Unit13.h"
#include "exchange/Unit11.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "platform/picture/Picture.h"
#include "platform/report/Fonts.h"
#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Renderer.h"
#include "store/CatalogueTables.h"
#include "support/JpegFixtures.h"
#include "support/TempCatalogue.h"

namespace {

double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return -1;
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

// Shows the window (waiting until the display has mapped it) and paints its page now.
void showAndPaint(report::PreviewWindow& window) {
    if (!window.isVisible()) {
        window.show();
        QTest::qWaitForWindowExposed(&window);
    }
    window.findChild<report::PageView*>()->repaint();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // bench_report [TITLES] [--no-pdf]
    const QStringList args = app.arguments();
    const int titles = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 100000;
    const bool pdfToo = !args.contains(QStringLiteral("--no-pdf"));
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

    // PDF export of the whole list, and the same text through QPdfWriter in a plain loop.
    if (pdfToo) {
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    const double exportMs = timeMs([&] { report::writePdf(*document, pdf); });
    const QString plainPdf = dir.filePath(QStringLiteral("plain.pdf"));
    const double plainMs = timeMs([&] {
        QPdfWriter writer(plainPdf);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        const double px = 1200 / 25.4;
        QFont font = report::deviceFont(report::Font{QStringLiteral("Verdana"), 10, true, Qt::black});
        font.setPixelSize(int(10 * 25.4 / 72 * px));
        QFont heading = font;
        heading.setPixelSize(int(12 * 25.4 / 72 * px));
        int row = 0;
        for (int page = 0; row < titles; ++page) {
            if (page > 0)
                writer.newPage();
            double y = page == 0 ? 41.21 : 21.37;
            painter.setFont(heading);
            painter.drawText(QPointF(12.12 * px, (y - 9.25 + 4) * px), QStringLiteral("TITLES I NEED"));
            painter.setFont(font);
            for (int r = 0; r < (page == 0 ? 37 : 40) && row < titles; ++r, ++row, y += 6.35)
                painter.drawText(QPointF(12.12 * px, (y + 3.5) * px), exchange.valueAt(row, QStringLiteral("Title")).toString());
            painter.drawText(QPointF(103 * px, 285 * px), QString::number(page + 1));
        }
    });
    out << QStringLiteral("  PDF export of every page:  %1 ms (%2 MB), plain QPdfWriter loop %3 ms (%4 MB): %5x\n")
               .arg(exportMs, 0, 'f', 0)
               .arg(QFileInfo(pdf).size() / 1048576.0, 0, 'f', 1)
               .arg(plainMs, 0, 'f', 0)
               .arg(QFileInfo(plainPdf).size() / 1048576.0, 0, 'f', 1)
               .arg(exportMs / plainMs, 0, 'f', 2)
           << Qt::flush;
    }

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
