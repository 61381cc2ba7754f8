// Record navigator: button faces drawn in code, actions on the data set, enabling by its state.
#include "platform/widgets/DBNavigator.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

namespace {

// Glyphs in the style of the classic navigator: bars and triangles, plus/minus, a tick, a cross.
QPixmap glyph(DBNavigator::Button button) {
    using B = DBNavigator::Button;
    // The size equals the icon size set in the constructor; change both together. The transparent
    // fill lets the button's own background show through.
    QPixmap pixmap(13, 11);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // x is the left edge of a shape 4 wide whose tip lies at half height, 5.5. There is no pen at
    // this point, so the brush alone fills it.
    auto triangle = [&](int x, bool left) {
        QPainterPath path;
        if (left) {
            path.moveTo(x + 4, 1);
            path.lineTo(x, 5.5);
            path.lineTo(x + 4, 10);
        } else {
            path.moveTo(x, 1);
            path.lineTo(x + 4, 5.5);
            path.lineTo(x, 10);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (button) {
    case B::First:
        // The bar covers columns 3 and 4 and the triangle starts at 5, so they touch. Last mirrors
        // this: its triangle runs from 4 to 8 and the bar begins at 8.
        p.drawRect(3, 1, 2, 9);
        triangle(5, true);
        break;
    case B::Prior:
        triangle(4, true);
        break;
    case B::Next:
        triangle(5, false);
        break;
    case B::Last:
        triangle(4, false);
        p.drawRect(8, 1, 2, 9);
        break;
    case B::Insert:
        p.drawRect(2, 5, 9, 2);
        p.drawRect(5, 2, 2, 8);
        break;
    case B::Delete:
        p.drawRect(2, 5, 9, 2);
        break;
    case B::Edit:
        p.setBrush(Qt::NoBrush);
        // The pen was switched off for the filled shapes, so each glyph made of lines has to set
        // its own.
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(2, 9, 10, 1);
        p.drawLine(2, 10, 5, 10);
        break;
    case B::Post:
        p.setPen(QPen(Qt::darkGreen, 2));
        p.drawLine(2, 6, 5, 9);
        p.drawLine(5, 9, 11, 2);
        break;
    case B::Cancel:
        p.setPen(QPen(Qt::darkRed, 2));
        p.drawLine(3, 2, 10, 9);
        p.drawLine(10, 2, 3, 9);
        break;
    case B::Refresh:
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 60 degrees and sweeps 280, which leaves a gap of 80 degrees on the right;
        // the arrowhead sits at the starting end.
        p.drawArc(QRectF(2, 1.5, 8, 8), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(8, 0), QPointF(11, 3), QPointF(7, 4)}));
        break;
    }
    return pixmap;
}

} // namespace

// The order matters: the constructor creates the buttons in it, and button() uses the enum value
// as an index into that list. A new button must take the same place here as in the enum.
QList<DBNavigator::Button> DBNavigator::allButtons() {
    return {Button::First,  Button::Prior, Button::Next, Button::Last,   Button::Insert,
            Button::Delete, Button::Edit,  Button::Post, Button::Cancel, Button::Refresh};
}

QString DBNavigator::defaultHint(Button button) {
    switch (button) {
    case Button::First:
        return QStringLiteral("First record");
    case Button::Prior:
        return QStringLiteral("Prior record");
    case Button::Next:
        return QStringLiteral("Next record");
    case Button::Last:
        return QStringLiteral("Last record");
    case Button::Insert:
        return QStringLiteral("Insert record");
    case Button::Delete:
        return QStringLiteral("Delete record");
    case Button::Edit:
        return QStringLiteral("Edit record");
    case Button::Post:
        return QStringLiteral("Post edit");
    case Button::Cancel:
        return QStringLiteral("Cancel edit");
    case Button::Refresh:
        return QStringLiteral("Refresh data");
    }
    return {};
}

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) {
    for (Button which : allButtons()) {
        auto* button = new QToolButton(this);
        button->setIcon(QIcon(glyph(which)));
        button->setIconSize(QSize(13, 11));
        // A click leaves the keyboard focus where it was, for example in the box whose text is
        // being changed.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(defaultHint(which));
        // Drawn glyphs only: screen readers read the hint's words, shown as tips or not.
        button->setAccessibleName(defaultHint(which));
        connect(button, &QToolButton::clicked, this, [this, which] { click(which); });
        m_buttons << button;
    }
    // This has to follow the loop, because it looks up every button through button(), which reads
    // the list filled there.
    setVisibleButtons(allButtons());
    setAccessibleName(QStringLiteral("Record navigator"));
}

// The index is not checked, so it holds only once the constructor has filled the list.
QToolButton* DBNavigator::button(Button which) const {
    return m_buttons[int(which)];
}

// The old connections are cut first, otherwise the previous source would go on updating the
// buttons. The data set is looked up once, at this call, to connect its open and close signals. A
// null source is allowed and leaves the buttons disabled.
void DBNavigator::setDataSource(db::DataSource* source) {
    for (const auto& link : m_links)
        disconnect(link);
    m_links.clear();
    m_source = source;
    if (source) {
        m_links << connect(source, &db::DataSource::dataChange, this, &DBNavigator::updateButtons);
        m_links << connect(source, &db::DataSource::stateChange, this, &DBNavigator::updateButtons);
        if (db::DataSet* set = source->dataSet()) {
            m_links << connect(set, &db::DataSet::afterOpen, this, &DBNavigator::updateButtons);
            m_links << connect(set, &db::DataSet::afterClose, this, &DBNavigator::updateButtons);
        }
    }
    updateButtons();
}

// The order of the list is also the order on screen, since layoutButtons() walks it from left to
// right. Buttons left out are hidden, and click() refuses them too.
void DBNavigator::setVisibleButtons(const QList<Button>& buttons) {
    m_visible = buttons;
    for (Button which : allButtons())
        button(which)->setVisible(m_visible.contains(which));
    layoutButtons();
    updateButtons();
}

void DBNavigator::setShowHints(bool on) {
    for (Button which : allButtons())
        button(which)->setToolTip(on ? defaultHint(which) : QString());
}

void DBNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void DBNavigator::layoutButtons() {
    const int count = int(m_visible.size());
    // With no visible buttons the division below would be by zero.
    if (count == 0)
        return;
    // The width is shared out evenly; the remainder widens the first buttons by a pixel each.
    const int base = width() / count;
    // A width of 243 for 10 buttons gives a base of 24 and a remainder of 3: three buttons of 25
    // and seven of 24, which fill the 243 exactly.
    int extra = width() % count;
    int x = 0;
    for (Button which : m_visible) {
        const int w = base + (extra-- > 0 ? 1 : 0);
        button(which)->setGeometry(x, 0, w, height());
        x += w;
    }
}

void DBNavigator::updateButtons() {
    db::DataSet* set = m_source ? m_source->dataSet() : nullptr;
    // These starting values describe a closed data set. If a read below throws, whatever has not
    // been assigned yet keeps them, and the buttons that depend on it stay disabled.
    bool active = false, empty = true;
    db::TableState state = db::TableState::Inactive;
    ui::guard([&] {
        active = set && set->active();
        empty = !active || set->recordCount() == 0;
        // Only a table has a state of its own; any other open data set counts as browsing.
        if (auto* table = qobject_cast<db::Table*>(set))
            state = table->state();
        else if (active)
            state = db::TableState::Browse;
    });
    const bool editing = state == db::TableState::Edit || state == db::TableState::Insert;
    // Changing records takes an open table that is not read-only, so over any other kind of data
    // set the five editing buttons stay disabled.
    const bool writable = [&] {
        auto* table = qobject_cast<db::Table*>(set);
        return table && active && !table->readOnly();
    }();
    // Moves stay enabled on the last and first record: a click there moves nothing but still
    // reaches the window's click handler.
    button(Button::First)->setEnabled(active && !empty);
    button(Button::Prior)->setEnabled(active && !empty);
    button(Button::Next)->setEnabled(active && !empty);
    button(Button::Last)->setEnabled(active && !empty);
    // Insert does not ask for a record, so the first one can be added to an empty table; Delete
    // needs one to remove.
    button(Button::Insert)->setEnabled(writable);
    button(Button::Delete)->setEnabled(writable && !empty);
    button(Button::Edit)->setEnabled(writable && !editing);
    // Post and Cancel have work only while a change or a new record is pending, the very time when
    // Edit is off.
    button(Button::Post)->setEnabled(writable && editing);
    button(Button::Cancel)->setEnabled(writable && editing);
    button(Button::Refresh)->setEnabled(active);
}

// The action and the signal share one guard: if perform() throws, clicked is not emitted, so
// listeners hear only of actions that ran to their end. A Delete that the user declined also
// counts as such, because perform() then returns normally.
void DBNavigator::click(Button which) {
    if (!button(which)->isEnabled() || !m_visible.contains(which))
        return;
    ui::guard([&] {
        perform(which);
        emit clicked(which);
    });
    // The buttons are brought up to date here as well, so they do not depend on the data source
    // having signalled a change.
    updateButtons();
}

// The four moves work on any data set. The other actions need a table and do nothing without one.
void DBNavigator::perform(Button which) {
    db::DataSet* set = m_source ? m_source->dataSet() : nullptr;
    if (!set)
        return;
    auto* table = qobject_cast<db::Table*>(set);
    switch (which) {
    case Button::First:
        set->first();
        break;
    case Button::Prior:
        set->prior();
        break;
    case Button::Next:
        set->next();
        break;
    case Button::Last:
        set->last();
        break;
    case Button::Insert:
        if (table)
            table->insert();
        break;
    case Button::Delete:
        if (!table)
            break;
        // With confirmation switched off the test stops at its first part and no question appears.
        // Otherwise any answer except Ok leaves the switch before the record is deleted.
        if (m_confirmDelete && ui::dialogs().ask(QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                                                 ui::Dialogs::Icon::Question,
                                                 {ui::Dialogs::Button::Ok, ui::Dialogs::Button::Cancel}) !=
                                   ui::Dialogs::Button::Ok)
            break;
        table->deleteRecord();
        break;
    case Button::Edit:
        if (table)
            table->edit();
        break;
    case Button::Post:
        if (table)
            table->post();
        break;
    case Button::Cancel:
        if (table)
            table->cancel();
        break;
    case Button::Refresh:
        if (table)
            table->refresh();
        break;
    }
}
