// The film list's table, its tick column and its title editor.
#include "scanwindow/FilmListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "platform/widgets/CasedLineEdit.h"
#include "scanwindow/FoundFilmsModel.h"

namespace {

class FilmListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != FoundFilmsModel::Title)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new CasedLineEdit(parent);
        box->setLetterCase(CasedLineEdit::LetterCase::Upper);
        box->setMaxLength(FoundFilmsModel::titleSize());
        box->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        return box;
    }

    // The whole tick cell answers a click, not only the small box drawn in it.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (index.column() != FoundFilmsModel::Tick)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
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
    const bool space = event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier;
    if (space && state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
        m_films->toggleTick(currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
