#include "platform/widgets/TForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm::setClientSize(int width, int height) {
    setFixedSize(width, height);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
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

void TForm::Hide() { hide(); }

bool TForm::Close() { return close(); }

int TForm::ShowModal() { return ui::dialogs().showModal(this); }

void TForm::setModalResult(int result) {
    m_modalResult = result;
    if (m_modal && result != 0)
        close();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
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

void TForm::closeEvent(QCloseEvent* event) {
    if (!ui::guard([this] { FormClose(); })) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
