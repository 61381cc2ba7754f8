// The link label: opens its address, turns red under the pointer, copies its address on request.
#include "platform/widgets/LinkLabel.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

#include "platform/widgets/DrawnAccessible.h"
#include <QUrl>

namespace {

// Holds the one function through which every link label opens its address, whether by a click or
// by a screen reader's press. It starts as a call to the desktop's URL service, and setOpener()
// swaps it for all labels at once, including those already made, because they look it up at the
// moment of use.
std::function<void(const QString&)>& opener() {
    static std::function<void(const QString&)> open = [](const QString& url) {
        QDesktopServices::openUrl(QUrl(url));
    };
    return open;
}

} // namespace

LinkLabel::LinkLabel(const QString& text, const QString& url, const QColor& colour, QWidget* parent)
    : QLabel(text, parent), m_url(url), m_colour(colour), m_menu(new QMenu(this)) {
    setCursor(Qt::PointingHandCursor);
    applyColour(colour);
    QAction* copy = m_menu->addAction(QStringLiteral("Copy Link Location"));
    connect(copy, &QAction::triggered, this, &LinkLabel::copyLinkLocation);
    // A link to screen readers, read by its text; their press action opens it as a click does.
    a11y::describe(
        this, QAccessible::Link, [this] { return this->text(); }, [this] { opener()(m_url); });
}

void LinkLabel::copyLinkLocation() const {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_url);
}

void LinkLabel::setOpener(std::function<void(const QString&)> replacement) {
    // An empty function restores the desktop default, so the opener is never left uncallable.
    opener() = replacement ? std::move(replacement)
                           : [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
}

void LinkLabel::applyColour(const QColor& colour) {
    // Starts from the label's current palette so that only the text colour changes.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void LinkLabel::enterEvent(QEnterEvent*) {
    applyColour(Qt::red);
}

void LinkLabel::leaveEvent(QEvent*) {
    // m_colour keeps the colour given at construction; applyColour() does not touch it, so it can
    // be restored here.
    applyColour(m_colour);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the label and released outside opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        opener()(m_url);
}

void LinkLabel::contextMenuEvent(QContextMenuEvent* event) {
    // popup() returns at once; the menu is a child of the label and is reused for each request.
    m_menu->popup(event->globalPos());
}
