// The floppy prompt: its text, the folder of drive A, and the button that changes it.
#include "platform/ui/DrivePrompt.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/EngineConfig.h"
#include "platform/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

namespace ui {

DrivePrompt::DrivePrompt(const QString& text, bool english, QWidget* parent)
    : QDialog(parent), m_english(english) {
    setObjectName(QStringLiteral("DrivePrompt"));
    setWindowTitle(QStringLiteral("Kovalt"));
    message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("message"));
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
    choose->setAutoDefault(false);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* column = new QVBoxLayout(this);
    column->addWidget(message);
    column->addSpacing(8);
    column->addWidget(caption);
    column->addWidget(folder);
    column->addLayout(buttons);
    setLayout(column);

    connect(choose, &QPushButton::clicked, this, [this] { guard([this] { chooseFolder(); }); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    showCurrentFolder();
    ok->setFocus();
}

void DrivePrompt::showCurrentFolder() {
    const QString current = EngineConfig::load().driveFolder(u'A');
    folder->setText(current.isEmpty() ? (m_english ? QStringLiteral("(none)") : QStringLiteral("(nessuna)"))
                                      : QDir::toNativeSeparators(current));
    folder->setCursorPosition(0);
}

void DrivePrompt::chooseFolder() {
    const QString current = EngineConfig::load().driveFolder(u'A');
    const QString start = !current.isEmpty() && QDir(current).exists() ? current : QDir::homePath();
    const QString chosen =
        dialogs().chooseFolder(this,
                               m_english ? QStringLiteral("Choose the folder for drive A")
                                         : QStringLiteral("Scegli la cartella del drive A"),
                               start);
    if (chosen.isEmpty())
        return;
    EngineConfig::mapDrive(u'A', chosen);
    showCurrentFolder();
}

} // namespace ui
