/*
 * Each writing command lays out a form or loads a saved report, then passes the document to
 * write(), which picks the format from the path's ending. The preview shows the loaded report in a
 * window instead. A stop is noticed only if noteStopSignals() ran before the command.
 */
#include "ReportCommands.h"

#include <QApplication>

#include "covers/Unit13.h"
#include "exchange/Unit11.h"
#include "platform/db/Table.h"
#include "platform/picture/Picture.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportFile.h"
#include "platform/report/Renderer.h"
#include "store/CatalogueTables.h"
#include "StopSignals.h"

namespace reportcli {
namespace {

void write(const report::Document& document, const QString& path, const QString& title) {
    // saveReport() is not given stopRequested, so for a .qrp this is the last point where a signal
    // noted during layout still stops the command.
    if (stopRequested())
        throw report::Stopped();
    if (path.endsWith(QStringLiteral(".qrp"), Qt::CaseInsensitive))
        report::saveReport(document, path);
    else
        report::writePdf(document, path, title, stopRequested);
}

} // namespace

void wantedList(bool italian, const QString& pdfPath) {
    // Declared before the form that is given its address, so it is destroyed after the form.
    db::Table exchange;
    exchange.setDatabaseName(store::kAlias);
    exchange.setTableName(store::kExchangeFile);
    exchange.setReadOnly(true);
    exchange.open();
    TPRINTLIST form;
    form.QRLabel3->setCaption(italian ? QStringLiteral("TITOLI MANCANTI") : QStringLiteral("TITLES I NEED"));
    form.QuickRep1->setDataSet(&exchange);
    const auto document = form.QuickRep1->layout();
    write(*document, pdfPath, form.QuickRep1->title());
}

void coverSheet(const QString& front1, const QString& front2, const QString& back1,
                const QString& back2, const QString& pdfPath) {
    TSTAMPA form;
    const auto fill = [](report::ImageFrame* frame, const QString& path) {
        // A frame left out on the command line arrives as an empty path.
        if (!path.isEmpty())
            frame->setPicture(picture::load(path));
    };
    fill(form.front1, front1);
    fill(form.front2, front2);
    fill(form.back1, back1);
    fill(form.back2, back2);
    const auto document = form.QuickRep1->layout();
    write(*document, pdfPath, form.QuickRep1->title());
}

void convert(const QString& reportPath, const QString& pdfPath) {
    write(*report::loadReport(reportPath), pdfPath, QStringLiteral("Report"));
}

void preview(const QString& reportPath) {
    report::PreviewWindow window;
    window.setDocument(report::loadReport(reportPath));
    window.setAttribute(Qt::WA_QuitOnClose);
    window.show();
    // Blocks until the application quits; the window is a local and must outlive this loop.
    qApp->exec();
}

} // namespace reportcli
