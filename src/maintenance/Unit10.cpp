/*
 * Builds and runs a small dialog that empties the catalogue behind the record editor. Each showing
 * starts disarmed and in the editor's current language; one click reveals the last button, and a
 * click on that one does the work. The erase goes through the editor's own Table1: that view and
 * the other open cursors on the same file are closed, the table is emptied, and the view is
 * reopened before any failure is reported.
 */
#include "maintenance/Unit10.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "app/Artwork.h"
#include "app/WindowLook.h"
#include "maintenance/Unit5.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/HandlerGuard.h"

TAZZERA* AZZERA = nullptr;

namespace {

// Falls back to English while the record editor does not exist.
bool englishChosen() {
    return !UTILITY || UTILITY->english();
}

// Emptying needs the table to itself. Besides the editor's own view, the program may hold other
// cursors on the catalogue (the statistics window keeps one from start-up): they are closed too, and
// their windows open them again when they are next used.
void closeCatalogueCursors(const QString& catalogueFile) {
    // Hidden windows count as top-level widgets too, and findChildren searches at every depth, so
    // a table is found as long as one of these windows owns it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (db::Table* table : window->findChildren<db::Table*>()) {
            // Tables on other files stay open.
            if (table->active() && table->filePath() == catalogueFile)
                table->close();
        }
    }
}

} // namespace

TAZZERA::TAZZERA(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("AZZERA"));
    setClientSize(232, 153);
    // A dialog: only the close box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    look::setProductCaption(this);
    Image1 = look::addBackground(this, 5);
    Image2 = look::addPicture(this, QStringLiteral("Image2"),
                              QPixmap::fromImage(artwork::placeholderCover().copy(40, 84, 185, 165)),
                              {16, 8, 73, 73}, QStringLiteral("Warning"));
    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("WARNING!"), {96, 24, 130, 30},
                            QColor(0, 255, 0), 19, Qt::AlignLeft | Qt::AlignVCenter);
    Label2 = look::addLabel(this, QStringLiteral("Label2"), QString(), {28, 82, 175, 30}, Qt::yellow, 11,
                            Qt::AlignCenter);
    Label2->setWordWrap(true);
    Button2 = look::addButton(this, QStringLiteral("Button2"), QStringLiteral("Nooo!"), {16, 117, 50, 25});
    Button1 = look::addButton(this, QStringLiteral("Button1"), QStringLiteral("OK"), {92, 117, 50, 25});
    Button3 = look::addButton(this, QStringLiteral("Button3"), QStringLiteral("Sure?"), {168, 117, 50, 25});
    for (QPushButton* button : {Button1, Button2, Button3})
        button->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    Button3->hide();
    Sound2 = new SoundPlayer(QStringLiteral("Sounds\\02.wav"), this);
    // Button3Click can throw, and Qt does not support exceptions leaving a slot, so the handlers
    // run through ui::guard.
    connect(Button1, &QPushButton::clicked, this, [this] { ui::guard([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { ui::guard([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { ui::guard([this] { Button3Click(); }); });
}

void TAZZERA::FormShow() {
    // The same window can be shown again, so a button revealed during an earlier showing has to be
    // hidden here.
    Button3->hide();
    if (englishChosen()) {
        Label2->setText(QStringLiteral("Erase the whole database?"));
        Label1->setText(QStringLiteral("DANGER!"));
    } else {
        Label2->setText(QStringLiteral("Azzero tutto il database?"));
        Label1->setText(QStringLiteral("PERICOLO!"));
    }
}

void TAZZERA::Button1Click() {
    Sound2->Play();
    Button3->setText(englishChosen() ? QStringLiteral("Sure?") : QStringLiteral("Sicuro?"));
    Button3->show();
}

void TAZZERA::Button2Click() {
    Sound2->Play();
    Close();
}

void TAZZERA::Button3Click() {
    Sound2->Play();
    // Needs the record editor to exist, since its table is the one emptied.
    db::Table* view = UTILITY->Table1;
    const QString file = view->filePath();
    view->close();
    QString failure;
    try {
        if (!file.isEmpty())
            closeCatalogueCursors(file);
        view->emptyTable();
    } catch (const KovaltError& error) {
        // The message is kept instead of thrown here, so that the view is reopened first.
        failure = error.message();
    }
    // The editor's view comes back whether or not the catalogue was emptied.
    view->open();
    // Throwing skips Close(), so after a failure the dialog stays up with the last button still
    // visible.
    if (!failure.isEmpty())
        throw KovaltError(failure);
    Close();
}
