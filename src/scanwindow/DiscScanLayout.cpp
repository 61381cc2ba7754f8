// The "Catalogue a disc" window's controls at their places, in the program's dark look.
#include "scanwindow/DiscScanWindow.h"

#include <QHeaderView>

#include <algorithm>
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
    m_background = look::addBackground(this, 2);
    m_banner = look::addPicture(this, {}, {}, QRect(340, 8, 360, 50));

    m_folderCaption = look::addCaption(this, {}, {}, {24, 72}, captionYellow);
    folderBox = new QLineEdit(this);
    folderBox->setFont(look::verdana(11, false));
    folderBox->setClearButtonEnabled(true);
    chooseButton = look::addButton(this, {}, {}, {770, 67, 150, 25});
    scanButton = look::addButton(this, {}, {}, {930, 67, 86, 25});

    m_discCaption = look::addCaption(this, {}, {}, {24, 104}, captionYellow);
    discBox = new CasedLineEdit(this);
    discBox->setLetterCase(CasedLineEdit::LetterCase::Upper);
    discBox->setMaxLength(7);
    discBox->setFont(look::verdana(11, true));
    look::paint(discBox, discGreen);

    progress = new QProgressBar(this);
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setTextVisible(false);
    cancelButton = look::addButton(this, {}, {}, {770, 99, 150, 25});

    progressText = look::addLabel(this, {}, {}, {24, 128, 992, 20}, progressLime, 11);

    m_filmsCaption = look::addCaption(this, {}, {}, {24, 152}, captionYellow);
    filmList = new FilmListView(films, this);
    paintList(filmList);
    filmList->setFont(look::verdana(10, false));
    filmList->horizontalHeader()->setFont(look::verdana(10, true));
    // Wide enough for what each column holds in either language at the window's first size; the
    // notes take what is left. A longer text is cut with its whole in the tooltip.
    const std::pair<int, int> widths[] = {
        {FoundFilmsModel::Tick, 62},      {FoundFilmsModel::Title, 200},  {FoundFilmsModel::Parts, 54},
        {FoundFilmsModel::Length, 66},    {FoundFilmsModel::Size, 46},    {FoundFilmsModel::Video, 52},
        {FoundFilmsModel::FrameSize, 78}, {FoundFilmsModel::Audio, 130},  {FoundFilmsModel::Kind, 80},
        {FoundFilmsModel::Actor, 110},    {FoundFilmsModel::Plot, 100},   {FoundFilmsModel::Cover, 86},
        {FoundFilmsModel::TitleFrom, 84}, {FoundFilmsModel::Status, 140}, {FoundFilmsModel::File, 180},
        {FoundFilmsModel::Notes, 160}};
    for (const auto& [column, width] : widths)
        filmList->setColumnWidth(column, width);

    m_leftOutCaption = look::addCaption(this, {}, {}, {24, 438}, captionYellow);
    leftOutList = new QTreeWidget(this);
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
    placeControls();
}

void DiscScanWindow::placeControls() {
    // Laid out for the smallest size; what the window gains goes to the boxes' widths and to the
    // film list, the buttons keeping to the right edge and the bottom row to the bottom edge.
    const int dw = std::max(0, width() - kSmallest.width());
    const int dh = std::max(0, height() - kSmallest.height());
    m_background->setGeometry(rect());
    m_banner->move(340 + dw / 2, 8);
    folderBox->setGeometry(170, 68, 590 + dw, 23);
    chooseButton->move(770 + dw, 67);
    scanButton->move(930 + dw, 67);
    discBox->setGeometry(170, 100, 90, 23);
    progress->setGeometry(270, 100, 490 + dw, 23);
    cancelButton->move(770 + dw, 99);
    progressText->resize(992 + dw, 20);
    // The film list takes most of the height gained, the left-out list a fifth of it.
    const int leftOutGain = dh / 5;
    filmList->setGeometry(24, 170, 992 + dw, 260 + dh - leftOutGain);
    m_leftOutCaption->move(24, 438 + dh - leftOutGain);
    leftOutList->setGeometry(24, 456 + dh - leftOutGain, 992 + dw, 84 + leftOutGain);
    leftOutList->setColumnWidth(0, 640 + dw / 2);
    Radio2->move(56, 552 + dh);
    Radio1->move(56, 576 + dh);
    for (LanguageRadio* radio : {Radio1, Radio2}) {
        // The flag beside each radio moves with it.
        if (auto* flag = findChild<QLabel*>(radio->objectName() + QStringLiteral("Flag"), Qt::FindDirectChildrenOnly))
            flag->move(radio->x() - 32, radio->y() + 1);
    }
    summary->setGeometry(150, 548 + dh, 580 + dw, 48);
    insertButton->move(740 + dw, 556 + dh);
    closeButton->move(920 + dw, 556 + dh);
}
