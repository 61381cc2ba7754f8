// The floppy prompt: its text, the note on what the folder holds, the folder of drive A, the button
// that changes it, OK and Cancel.
#include "platform/ui/DrivePrompt.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/EngineConfig.h"
#include "platform/Error.h"
#include "platform/FolderAccess.h"
#include "platform/ui/HandlerGuard.h"

namespace ui {

// Builds the floppy prompt and keeps what it shows in step with the engine configuration. The
// constructor lays out the widgets and ends with showCurrentFolder(), which reads the folder of
// drive A afresh and asks the request's note about it. The choose button runs chooseFolder(),
// which stores a new mapping and then calls showCurrentFolder() again. The dialog keeps no folder
// of its own, so the box shows what was stored, not what was clicked.
DrivePrompt::DrivePrompt(const DrivePromptRequest& request, QWidget* parent)
    : QDialog(parent), m_request(request) {
    const bool english = request.english;
    setObjectName(QStringLiteral("DrivePrompt"));
    setWindowTitle(QStringLiteral("Kovalt"));
    message = new QLabel(request.text, this);
    message->setObjectName(QStringLiteral("message"));
    note = new QLabel(this);
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    auto* caption = new QLabel(english ? QStringLiteral("Drive A is the folder:")
                                       : QStringLiteral("Il drive A \u00e8 la cartella:"),
                               this);
    folder = new QLineEdit(this);
    folder->setObjectName(QStringLiteral("folder"));
    folder->setReadOnly(true);
    folder->setMinimumWidth(420);
    caption->setBuddy(folder); // the caption names the box for screen readers
    choose = new QPushButton(english ? QStringLiteral("Choose folder...") : QStringLiteral("Scegli cartella..."),
                             this);
    choose->setObjectName(QStringLiteral("choose"));
    // Push buttons in a dialog are auto-default unless told otherwise, so the focused one would
    // take Enter. With that off here and on cancel, Enter means OK even while one of them has the
    // focus.
    choose->setAutoDefault(false);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    cancel = new QPushButton(english ? QStringLiteral("Cancel") : QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(message);
    column->addWidget(note);
    column->addSpacing(8);
    column->addWidget(caption);
    column->addWidget(folder);
    column->addLayout(buttons);
    setLayout(column);

    // chooseFolder() throws for a folder it refuses; guard() turns that into an error box, and the
    // prompt stays open for another choice.
    connect(choose, &QPushButton::clicked, this, [this] { guard([this] { chooseFolder(); }); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Escape and the close box reject the dialog as Cancel does (QDialog's own handling).
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    showCurrentFolder();
    // Otherwise the focus would start by tab order, where the read-only folder box comes first.
    ok->setFocus();
}

void DrivePrompt::showCurrentFolder() {
    const QString current = EngineConfig::load().driveFolder(u'A');
    folder->setText(current.isEmpty()
                        ? (m_request.english ? QStringLiteral("(none)") : QStringLiteral("(nessuna)"))
                        : QDir::toNativeSeparators(current));
    // setText() leaves the cursor at the end, which would scroll a long path to its tail; at 0 the
    // start of the path shows.
    folder->setCursorPosition(0);
    const QString noteText = m_request.note ? m_request.note() : QString();
    note->setText(noteText);
    note->setVisible(!noteText.isEmpty());
    adjustSize();
}

void DrivePrompt::chooseFolder() {
    const bool english = m_request.english;
    const QString current = EngineConfig::load().driveFolder(u'A');
    // A mapped folder that is gone, say on a disk no longer attached, would be a useless start, so
    // the home folder takes its place.
    const QString start = !current.isEmpty() && QDir(current).exists() ? current : QDir::homePath();
    const QString chosen = dialogs().chooseFolder(this,
                                                  english ? QStringLiteral("Choose the folder for drive A")
                                                          : QStringLiteral("Scegli la cartella del drive A"),
                                                  start);
    if (chosen.isEmpty())
        return;
    if (m_request.writes) {
        // Said now, while another folder can be chosen, rather than as a failed backup later.
        if (const QString why = folderaccess::whyNotWritable(chosen); !why.isEmpty())
            throw KovaltError(english ? QStringLiteral("Kovalt cannot write to the folder %1 (%2): "
                                                       "choose another one.")
                                            .arg(QDir::toNativeSeparators(chosen), why)
                                      : QStringLiteral("Kovalt non pu\u00f2 scrivere nella cartella %1 (%2): "
                                                       "scegline un'altra.")
                                            .arg(QDir::toNativeSeparators(chosen), why));
    }
    // Stored only after the check above, so a refused folder leaves the mapping alone. An error
    // raised here skips the refresh, and the box goes on showing the former folder.
    EngineConfig::mapDrive(u'A', chosen);
    showCurrentFolder();
}

} // namespace ui
