#include "platform/widgets/TForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QScreen>

#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DrawnAccessible.h"

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    // A window to screen readers (not a filler), named by its caption.
    a11y::describe(this, QAccessible::Window, [this] { return windowTitle(); });
}

void TForm::setClientSize(int width, int height) {
    setFixedSize(width, height);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
}

void TForm::Show() {
    if (m_centred && !isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    raise();
    activateWindow();
}

void TForm::Hide() {
    hide();
}

bool TForm::Close() {
    return close();
}

int TForm::ShowModal() {
    // Minimizing a modal window would leave its owner blocked with no dialog in sight.
    if (!isVisible()) {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    }
    return ui::dialogs().showModal(this);
}

void TForm::setModalResult(int result) {
    m_modalResult = result;
    if (m_modal && result != 0)
        close();
}

namespace {

// Tab and Shift+Tab move on from every multi-line box, as from any other control: a tab character
// typed into a plot or a pick list is invisible and makes another kind of what looks the same.
void tabLeavesTextBoxes(QWidget* window) {
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
        box->setTabChangesFocus(true);
    for (QTextEdit* box : window->findChildren<QTextEdit*>())
        box->setTabChangesFocus(true);
}

} // namespace

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    a11y::nameUnnamed(this);
    tabLeavesTextBoxes(this);
    ui::guard([this] { FormShow(); });
    emit shown();
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    ui::guard([this] { FormHide(); });
    emit hidden();
}

void TForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!m_modal || !enter || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Enter reached the dialog itself: the focused button, else the default button, is pressed.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (!button) {
        for (QPushButton* candidate : findChildren<QPushButton*>()) {
            if (candidate->isDefault())
                button = candidate;
        }
    }
    if (button && button->isEnabled() && button->isVisible())
        button->click();
    else
        QWidget::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
    if (!ui::guard([this] { FormClose(); })) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
