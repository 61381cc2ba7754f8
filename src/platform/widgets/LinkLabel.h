#pragma once
// A label that opens a web address in the browser when clicked, turns red under the pointer, and
// offers "Copy Link Location" in its context menu (copies the address to the clipboard).

#include <QColor>
#include <QLabel>
#include <functional>

class QMenu;

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, const QString& url, const QColor& colour, QWidget* parent);
    QString url() const { return m_url; }
    void copyLinkLocation() const;
    // How the address is opened; the default asks the desktop. Tests replace it.
    static void setOpener(std::function<void(const QString&)> opener);
    // The context menu with its one entry, "Copy Link Location"; popped up without blocking.
    QMenu* contextMenu() const { return m_menu; }

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void applyColour(const QColor& colour);
    QString m_url;
    QColor m_colour;
    QMenu* m_menu = nullptr;
};
