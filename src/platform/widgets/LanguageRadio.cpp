// One radio of a window's English / Italian pair, with its flag beside it.
#include "platform/widgets/LanguageRadio.h"

#include <QLabel>

#include "platform/widgets/Flags.h"

LanguageRadio::LanguageRadio(Language language, QPoint at, QWidget* window) : QRadioButton(window) {
    const bool english = language == Language::English;
    setText(english ? QStringLiteral("English") : QStringLiteral("Italiano"));
    setObjectName(english ? QStringLiteral("EnglishRadio") : QStringLiteral("ItalianRadio"));
    setGeometry(QRect(at, QSize(73, 17)));
    setCursor(Qt::PointingHandCursor);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    QPalette palette = this->palette();
    const QColor colour = english ? QColor(0, 0, 255) : QColor(0, 128, 0);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Button, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    // Every window starts in English; nothing is remembered between runs.
    setChecked(english);

    auto* flag = new QLabel(window);
    flag->setObjectName(objectName() + QStringLiteral("Flag"));
    flag->setPixmap(english ? flags::unitedKingdom() : flags::italy());
    flag->setAccessibleName(english ? flags::unitedKingdomName() : flags::italyName());
    flag->setGeometry(QRect(at + QPoint(-32, 1), QSize(25, 15)));

    // A click on the radio already checked changes nothing and runs no handler.
    connect(this, &QAbstractButton::pressed, this, [this] { m_wasChecked = isChecked(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_wasChecked)
            emit chosen();
        m_wasChecked = isChecked();
    });
}
