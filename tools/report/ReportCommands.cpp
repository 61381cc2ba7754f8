#include "ReportCommands.h"

#include "covers/Unit13.h"
#include "exchange/Unit11.h"
#include "platform/db/Table.h"
#include "platform/picture/Picture.h"
#include "platform/report/ReportFile.h"
#include "platform/report/Renderer.h"
#include "store/CatalogueTables.h"

namespace reportcli {

void wantedList(bool italian, const QString& pdfPath) {
    db::Table exchange;
    exchange.setDatabaseName(store::kAlias);
    exchange.setTableName(store::kExchangeFile);
    exchange.setReadOnly(true);
    exchange.open();
    TPRINTLIST form;
    form.QRLabel3->setCaption(italian ? QStringLiteral("TITOLI MANCANTI") : QStringLiteral("TITLES I NEED"));
    form.QuickRep1->setDataSet(&exchange);
    report::writePdf(*form.QuickRep1->layout(), pdfPath, QStringLiteral("Wanted list"));
}

void coverSheet(const QString& front1, const QString& front2, const QString& back1,
                const QString& back2, const QString& pdfPath) {
    TSTAMPA form;
    const auto fill = [](report::ImageFrame* frame, const QString& path) {
        if (!path.isEmpty())
            frame->setPicture(picture::load(path));
    };
    fill(form.front1, front1);
    fill(form.front2, front2);
    fill(form.back1, back1);
    fill(form.back2, back2);
    report::writePdf(*form.QuickRep1->layout(), pdfPath, QStringLiteral("Cover sheet"));
}

void convert(const QString& reportPath, const QString& pdfPath) {
    report::writePdf(*report::loadReport(reportPath), pdfPath, QStringLiteral("Report"));
}

} // namespace reportcli
