#pragma once
// A record navigator: a row of small buttons that move the cursor of the data set behind a data
// source (first, prior, next, last) and, for editable views, insert, delete, edit, post, cancel and
// refresh. The window picks the buttons; each has its hint. clicked() follows the button's work.

#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/db/DataSource.h"

class QToolButton;

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static QList<Button> allButtons();
    static QString defaultHint(Button button);

    explicit DBNavigator(QWidget* parent = nullptr);
    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    // The buttons shown, in this order, sharing the navigator's width.
    void setVisibleButtons(const QList<Button>& buttons);
    QList<Button> visibleButtons() const { return m_visible; }
    void setShowHints(bool on);
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    QToolButton* button(Button which) const;

    // As a user's click on that button: its work, then clicked(). Errors go to the error box.
    void click(Button which);

signals:
    void clicked(DBNavigator::Button button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void perform(Button which);
    void updateButtons();
    void layoutButtons();

    QPointer<db::DataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    QList<QToolButton*> m_buttons; // indexed by Button
    QList<Button> m_visible;
    bool m_confirmDelete = true;
};
