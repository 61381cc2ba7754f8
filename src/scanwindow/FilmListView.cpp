// The film list's table, its tick column and its title editor.
#include "scanwindow/FilmListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "platform/widgets/CasedLineEdit.h"
#include "scanwindow/FoundFilmsModel.h"

namespace {

// Lets the user tick, retitle and change films by mouse and keyboard, and hands each change to
// FoundFilmsModel, which refuses it on a locked row. The delegate makes the cell editors and turns
// a left click released on a tick cell into a toggle. The view looks at keys before QTableView
// does: it handles Space, Delete and F2 itself, and for a typed character moves to the title cell
// first, so that the base class opens that editor. A double click on a cover only emits a signal,
// and the listener asks for the picture.
class FilmListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = nullptr;
        if (index.column() == FoundFilmsModel::Title) {
            auto* box = new CasedLineEdit(parent);
            box->setLetterCase(CasedLineEdit::LetterCase::Upper);
            box->setMaxLength(FoundFilmsModel::titleSize());
            editor = box;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        if (editor)
            editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        return editor;
    }

    // The whole tick cell answers a click, not only the small box drawn in it.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (index.column() != FoundFilmsModel::Tick)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // The press is consumed and the toggle waits for the release. A double click ends in two
        // releases, so it toggles twice and leaves the tick as it was.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Releasing the button outside the cell leaves the tick unchanged.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        auto* films = static_cast<FoundFilmsModel*>(model);
        films->toggleTick(index.row());
        return true;
    }
};

} // namespace

FilmListView::FilmListView(FoundFilmsModel* model, QWidget* parent) : QTableView(parent), m_films(model) {
    setModel(model);
    setItemDelegate(new FilmListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab leaves the list for the next control, as in every window
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
}

void FilmListView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // While an editor is open the keys belong to it, and without a current cell there is no row to
    // act on.
    if (state() == QAbstractItemView::EditingState || !current.isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Shift is let through for capitals and the keypad for its digits; Ctrl, Alt or Meta mean a
    // shortcut, not typing.
    const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        m_films->toggleTick(current.row());
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && plain &&
        current.column() == FoundFilmsModel::Cover) {
        // An empty path is how the model records that a film has no cover.
        m_films->setCover(current.row(), QString());
        event->accept();
        return;
    }
    const QModelIndex title = m_films->index(current.row(), FoundFilmsModel::Title);
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        setCurrentIndex(title);
        edit(title);
        event->accept();
        return;
    }
    // A character typed on any cell starts the title's editor with it, as typing on the title does.
    const QString text = event->text();
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        if (!(m_films->flags(title) & Qt::ItemIsEditable)) {
            event->accept(); // a locked row: no search jumping to another row, no tick
            return;
        }
        // The base class opens the editor of the current cell, so the title must be current before
        // the key reaches it.
        if (current.column() != FoundFilmsModel::Title)
            setCurrentIndex(title);
    }
    QTableView::keyPressEvent(event);
}

void FilmListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Emitted for locked rows too; the window's chooseCover() decides whether the row may change.
    if (index.isValid() && index.column() == FoundFilmsModel::Cover && event->button() == Qt::LeftButton) {
        setCurrentIndex(index);
        emit coverChoiceAsked(index.row());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
