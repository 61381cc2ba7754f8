// The "Catalogue a disc" window's controls at their places, in the program's dark look.
#include "scanwindow/DiscScanWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "app/Artwork.h"
#include "app/WindowLook.h"
#include "platform/widgets/CasedLineEdit.h"
#include "platform/widgets/LanguageRadio.h"
#include "scanwindow/FilmListView.h"
#include "scanwindow/FoundFilmsModel.h"

namespace {

const QColor captionYellow(255, 255, 0);
const QColor progressLime(0, 255, 0);
const QColor discGreen(0, 128, 0);
const QColor summaryWhite(255, 255, 255);

// A list on white with the selection kept visible when the list loses the focus.
void paintList(QAbstractItemView* list) {
    list->setFont(look::verdana(11, false));
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(236, 244, 236));
    palette.setColor(QPalette::Text, Qt::black);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    list->setPalette(palette);
    list->setAlternatingRowColors(true);
}

} // namespace

void DiscScanWindow::buildControls() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    look::addBackground(this, 2);
    m_banner = look::addPicture(this, {}, {}, QRect(340, 8, 360, 50));

    m_folderCaption = look::addCaption(this, {}, {}, {24, 72}, captionYellow);
    folderBox = new QLineEdit(this);
    folderBox->setGeometry(170, 68, 590, 23);
    folderBox->setReadOnly(true);
    folderBox->setFont(look::verdana(11, false));
    chooseButton = look::addButton(this, {}, {}, {770, 67, 150, 25});
    scanButton = look::addButton(this, {}, {}, {930, 67, 86, 25});

    m_discCaption = look::addCaption(this, {}, {}, {24, 104}, captionYellow);
    discBox = new CasedLineEdit(this);
    discBox->setLetterCase(CasedLineEdit::LetterCase::Upper);
    discBox->setMaxLength(7);
    discBox->setGeometry(170, 100, 90, 23);
    discBox->setFont(look::verdana(11, true));
    look::paint(discBox, discGreen);

    progress = new QProgressBar(this);
    progress->setGeometry(270, 100, 490, 23);
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setTextVisible(false);
    cancelButton = look::addButton(this, {}, {}, {770, 99, 150, 25});

    progressText = look::addLabel(this, {}, {}, {24, 128, 992, 20}, progressLime, 11);

    m_filmsCaption = look::addCaption(this, {}, {}, {24, 152}, captionYellow);
    filmList = new FilmListView(films, this);
    filmList->setGeometry(24, 170, 992, 260);
    paintList(filmList);
    filmList->setFont(look::verdana(10, false));
    filmList->horizontalHeader()->setFont(look::verdana(10, true));
    // Every column but the notes in sight at once; a longer text is cut with its whole in the tooltip.
    const std::pair<int, int> widths[] = {
        {FoundFilmsModel::Tick, 48},      {FoundFilmsModel::Title, 150},   {FoundFilmsModel::Parts, 40},
        {FoundFilmsModel::Length, 62},    {FoundFilmsModel::Size, 44},     {FoundFilmsModel::Video, 48},
        {FoundFilmsModel::FrameSize, 72}, {FoundFilmsModel::Audio, 116},   {FoundFilmsModel::Kind, 62},
        {FoundFilmsModel::Actor, 84},     {FoundFilmsModel::Cover, 44},    {FoundFilmsModel::TitleFrom, 70},
        {FoundFilmsModel::Status, 140},   {FoundFilmsModel::Notes, 200}};
    for (const auto& [column, width] : widths)
        filmList->setColumnWidth(column, width);

    m_leftOutCaption = look::addCaption(this, {}, {}, {24, 438}, captionYellow);
    leftOutList = new QTreeWidget(this);
    leftOutList->setGeometry(24, 456, 992, 84);
    leftOutList->setColumnCount(2);
    leftOutList->setRootIsDecorated(false);
    leftOutList->setUniformRowHeights(true);
    leftOutList->setColumnWidth(0, 640);
    leftOutList->header()->setFont(look::verdana(11, true));
    paintList(leftOutList);

    Radio2 = new LanguageRadio(Language::English, {56, 552}, this);
    Radio1 = new LanguageRadio(Language::Italian, {56, 576}, this);
    Radio2->setChecked(true);

    summary = look::addLabel(this, {}, {}, {150, 548, 580, 48}, summaryWhite, 11,
                             Qt::AlignLeft | Qt::AlignVCenter);
    summary->setWordWrap(true);
    insertButton = look::addButton(this, {}, {}, {740, 556, 170, 30});
    closeButton = look::addButton(this, {}, {}, {920, 556, 96, 30});
    for (QPushButton* b : {chooseButton, scanButton, cancelButton, insertButton, closeButton})
        b->setCursor(Qt::PointingHandCursor);

    // Screen readers name each box after the caption beside it.
    m_folderCaption->setBuddy(folderBox);
    m_discCaption->setBuddy(discBox);
    m_filmsCaption->setBuddy(filmList);
    m_leftOutCaption->setBuddy(leftOutList);

    // Tab goes as the eye does: the folder, the disc, the scan, the lists, the insert, the language.
    const QList<QWidget*> order{folderBox, chooseButton, discBox, scanButton, cancelButton, filmList,
                                leftOutList, insertButton, closeButton, Radio2, Radio1};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}
