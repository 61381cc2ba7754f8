#include "stats/Unit7.h"

#include <algorithm>

#include <QLabel>

#include "app/Unit1.h"
#include "app/WindowLook.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/LanguageRadio.h"
#include "stats/CountGridFit.h"
#include "stats/StatisticsFigures.h"
#include "stats/StatisticsQueries.h"
#include "store/CatalogueTables.h"

TSTATISTICS* STATISTICS = nullptr;

namespace {

// The captions the language radios switch, in the order they are set: label, English, Italian.
struct Caption {
    QLabel* TSTATISTICS::*label;
    const char* english;
    const char* italian; // UTF-8
};
const Caption kCaptions[] = {
    {&TSTATISTICS::Label2, "TOTAL TITLES", "TOTALE TITOLI"},
    {&TSTATISTICS::Label3, "Films Saw:", "Film Visti:"},
    {&TSTATISTICS::Label5, "The Longest:", "Il pi\u00f9 lungo:"},
    {&TSTATISTICS::Label6, "The Shortest:", "Il pi\u00f9 corto:"},
    {&TSTATISTICS::Label7, "The Smallest:", "Il pi\u00f9 piccolo:"},
    {&TSTATISTICS::Label8, "The Biggest:", "Il pi\u00f9 grande:"},
    {&TSTATISTICS::Label18, "The Lowest res.:", "La ris. pi\u00f9 bassa:"},
    {&TSTATISTICS::Label19, "The Highest res.:", "La ris. pi\u00f9 alta:"},
    {&TSTATISTICS::Label24, "To See:", "Da Vedere:"},
    {&TSTATISTICS::Label27, "You have a total of", "Hai un totale di"},
    {&TSTATISTICS::Label29, "Kind", "Genere"},
    {&TSTATISTICS::Label30, "Total", "Totale"},
    {&TSTATISTICS::Label32, "Total", "Totale"},
    {&TSTATISTICS::Label31, "Actor", "Interprete"},
};

QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

} // namespace

TSTATISTICS::TSTATISTICS(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("STATISTICS"));
    setClientSize(692, 473);
    look::setProductCaption(this);
    buildControls();
    buildData();
    Sound2 = new SoundPlayer(QStringLiteral("Sounds\\02.wav"), this);
    connect(Radio2, &LanguageRadio::chosen, this, [this] { ui::guard([this] { Radio2Click(); }); });
    connect(Radio1, &LanguageRadio::chosen, this, [this] { ui::guard([this] { Radio1Click(); }); });
    Table1->open(); // the window is made with its table open
}

void TSTATISTICS::buildData() {
    Table1 = new db::Table(this);
    Table1->setDatabaseName(store::kAlias);
    Table1->setTableName(store::kCatalogueFile);
    Table1->setIndexName(store::indexes::ForStatistics);
    DataSource1 = new db::DataSource(this);
    DataSource1->setDataSet(Table1);

    // The figures come from one query (a few passes over the catalogue instead of one sort per
    // figure); each count list from one more.
    const std::pair<db::Query**, QStringList> definitions[] = {
        {&Query1, stats::figuresSql()},
        {&Query2, stats::kindCountsSql()},
        {&Query3, stats::actorCountsSql()},
    };
    int number = 1;
    for (const auto& [query, lines] : definitions) {
        *query = new db::Query(this);
        (*query)->setObjectName(QStringLiteral("Query%1").arg(number++));
        (*query)->setSql(lines);
        (*query)->setDataSource(DataSource1);
    }

    DataSource2 = new db::DataSource(this);
    DataSource2->setDataSet(Query2);
    DataSource3 = new db::DataSource(this);
    DataSource3->setDataSet(Query3);
    // The kind counts get what the 273-pixel grid leaves beside the 215-pixel kind column; both
    // count columns widen for large counts, taking the room from the name column.
    DBGrid1->addColumn(QStringLiteral("Kind"), QStringLiteral("Kind"), 215);
    DBGrid1->addColumn(QStringLiteral("tot"), QStringLiteral("tot"), 58, Qt::AlignCenter);
    DBGrid1->setDataSource(DataSource2);
    m_kindsFit = new CountGridFit(DBGrid1, 215, 58);
    DBGrid2->addColumn(QStringLiteral("Actors"), QStringLiteral("Actors"), 215);
    DBGrid2->addColumn(QStringLiteral("tot"), QStringLiteral("tot"), 36, Qt::AlignCenter);
    DBGrid2->setDataSource(DataSource3);
    m_actorsFit = new CountGridFit(DBGrid2, 215, 36);
}

QList<db::Query*> TSTATISTICS::queries() const {
    return {Query1, Query2, Query3};
}

void TSTATISTICS::setCaptions(bool english) {
    for (const Caption& caption : kCaptions)
        (this->*caption.label)->setText(QString::fromUtf8(english ? caption.english : caption.italian));
    // The red heading widens about its centre to hold the longer Italian text.
    const int width = std::max(163, Label2->sizeHint().width() + 4);
    Label2->setGeometry(264 + (163 - width) / 2, 112, width, 25);
}

void TSTATISTICS::Radio2Click() {
    Sound2->Play();
    setCaptions(true);
}

void TSTATISTICS::Radio1Click() {
    Sound2->Play();
    setCaptions(false);
}

// Every value comes from the first row of its query. The main menu only shows the window on a
// catalogue that holds at least one record, so the total is at least 1.
void TSTATISTICS::FormShow() {
    db::refusingChangedElsewhere(Radio1->isChecked(), [this] {
        Table1->refresh();
        for (db::Query* query : queries())
            query->close(); // a query left open by a failed showing runs again
        db::Query::openTogether(queries()); // the figures beside the two count lists
    });
    const qint64 total = Table1->recordCount();
    Label1->setText(QString::number(total));
    const auto figure = [this](const char* column) { return Query1->value(QString::fromLatin1(column)); };
    const qint64 seen = figure("Seen").toLongLong();
    Label4->setText(QString::number(seen));
    const stats::Shares shares = stats::shares(seen, total);
    Label13->setText(shares.seen);
    Label9->setText(textOf(figure("LongestTitle")));
    Label10->setText(textOf(figure("Longest")));
    Label12->setText(textOf(figure("ShortestTitle")));
    Label11->setText(textOf(figure("Shortest")));
    Label14->setText(stats::megabytes(figure("Smallest")));
    Label15->setText(textOf(figure("SmallestTitle")));
    Label16->setText(stats::megabytes(figure("Biggest")));
    Label17->setText(textOf(figure("BiggestTitle")));
    Label20->setText(textOf(figure("Lowest")));
    Label21->setText(textOf(figure("LowestTitle")));
    Label22->setText(textOf(figure("Highest")));
    Label23->setText(textOf(figure("HighestTitle")));
    Label25->setText(QString::number(total - seen));
    Label26->setText(shares.toSee);
    Label28->setText(stats::gigabytes(figure("TotalSize")));
    m_kindsFit->setLargestCount(textOf(Query2->valueAt(0, QStringLiteral("tot"))));
    m_actorsFit->setLargestCount(textOf(Query3->valueAt(0, QStringLiteral("tot"))));
}

void TSTATISTICS::FormClose() {
    for (db::Query* query : queries())
        query->close();
    if (Table1->active())
        Table1->refresh();
    Table1->close();
    if (MAIN)
        MAIN->Show();
}
