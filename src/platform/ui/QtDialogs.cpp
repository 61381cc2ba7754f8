// The real boxes and dialogs, and the interface in use.
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include "platform/ui/DrivePrompt.h"
#include "platform/widgets/TForm.h"

namespace ui {
namespace {

// Shows the real message boxes, file dialogs and modal windows, holding the caller until the user
// has answered. The plain boxes share one helper, ask() translates icons and buttons to Qt's
// values and the answer back, and showModal() runs an event loop of its own that HideWatcher ends.
// Callers come through dialogs(), which picks the installed replacement or the real instance at
// each call.
const QString applicationTitle = QStringLiteral("Kovalt");

Dialogs* installed = nullptr;

QWidget* activeParent() {
    return QApplication::activeWindow();
}

QMessageBox::Icon boxIcon(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The numbers differ (Ok is 1 here, 0x400 in Qt), so a cast will not do. ask() also maps the
// answer back through this, so each button needs a Qt value of its own.
QMessageBox::StandardButton boxButton(Dialogs::Button button) {
    switch (button) {
    case Dialogs::Button::Ok:
        return QMessageBox::Ok;
    case Dialogs::Button::Cancel:
        return QMessageBox::Cancel;
    case Dialogs::Button::Yes:
        return QMessageBox::Yes;
    case Dialogs::Button::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

void plainBox(QMessageBox::Icon icon, const QString& text, const QString& detail = {}) {
    QMessageBox box(icon, applicationTitle, text, QMessageBox::Ok, activeParent());
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
}

// Ends the modal loop when the window hides (closed, or hidden by its own code) or is destroyed.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop* loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A minimised window gets a Hide event too but still counts as visible, so the second test
        // keeps the loop running until the window is really hidden.
        if (event->type() == QEvent::Hide && !static_cast<QWidget*>(watched)->isVisible())
            m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};

// A modal window closed without a result of its own was cancelled, as the close box means.
constexpr int cancelled = 2;

} // namespace

void QtDialogs::showError(const QString& message) {
    plainBox(QMessageBox::Critical, withFullStop(message));
}

void QtDialogs::showMessage(const QString& text) {
    plainBox(QMessageBox::NoIcon, text);
}

void QtDialogs::showDetailedError(const QString& message, const QString& detail) {
    plainBox(QMessageBox::Critical, withFullStop(message), detail);
}

void QtDialogs::showDetailedMessage(const QString& text, const QString& detail) {
    plainBox(QMessageBox::NoIcon, text, detail);
}

// Cancel does not undo a folder chosen in the prompt: chooseFolder() stored it at once.
bool QtDialogs::showDrivePrompt(const DrivePromptRequest& request) {
    DrivePrompt prompt(request, activeParent());
    return prompt.exec() == QDialog::Accepted;
}

QString QtDialogs::chooseFolder(QWidget* parent, const QString& title, const QString& directory) {
    return QFileDialog::getExistingDirectory(parent, title, directory);
}

Dialogs::Button QtDialogs::ask(const QString& caption, const QString& text, Icon icon,
                               QList<Button> buttons) {
    // Keeps front() and back() below valid for an empty list.
    if (buttons.isEmpty())
        buttons = {Button::Ok};
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, activeParent());
    for (Button button : buttons)
        box.addButton(boxButton(button));
    box.setDefaultButton(boxButton(buttons.front()));
    const int chosen = box.exec();
    for (Button button : buttons) {
        if (chosen == boxButton(button))
            return button;
    }
    // Escape or the close box: the cancelling answer when one is offered, else the last button.
    return buttons.contains(Button::Cancel) ? Button::Cancel
           : buttons.contains(Button::No)   ? Button::No
                                            : buttons.back();
}

QString QtDialogs::openFileName(QWidget* parent, const QString& title, const QString& filter,
                                const QString& directory) {
    return QFileDialog::getOpenFileName(parent, title, directory, filter);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                const QString& suffix, const QString& directory) {
    // An instance rather than the static getSaveFileName(), which takes no default suffix. With
    // the suffix "db", the name "copy" becomes "copy.db".
    QFileDialog dialog(parent, title, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

int QtDialogs::showModal(QWidget* window) {
    // Only inline members of TForm are used here: the form library builds on this one, not the reverse.
    TForm* form = window->inherits("TForm") ? static_cast<TForm*>(window) : nullptr;
    // Code run inside the loop may delete the window; this pointer then turns null, while window
    // and form would dangle.
    QPointer<QWidget> alive(window);
    QEventLoop loop;
    HideWatcher watcher(&loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);

    if (form)
        form->beginModal();
    // Qt applies a change of modality only to a hidden window, so it is set before show() and put
    // back only once the window is hidden again.
    const Qt::WindowModality before = window->windowModality();
    if (!window->isVisible())
        window->setWindowModality(Qt::ApplicationModal);
    // An available area of 1920 by 1040 at the origin has its centre at (959, 519), so an 800 by
    // 600 window goes to (559, 219).
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && !window->isVisible())
        window->move(screen->availableGeometry().center() -
                     QPoint(window->width() / 2, window->height() / 2));
    window->show();
    window->raise();
    window->activateWindow();
    // A window that closed itself while being shown has already sent its Hide event, and a quit()
    // before exec() has no effect: entering the loop then would wait for good.
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);

    if (!alive)
        return cancelled;
    window->removeEventFilter(&watcher);
    if (window->isHidden())
        window->setWindowModality(before);
    if (!form)
        return cancelled;
    form->endModal();
    // 0 means no result was set: a form closed without one returns 2, the value of Button::Cancel,
    // while one that set 1 returns 1.
    return form->ModalResult() != 0 ? form->ModalResult() : cancelled;
}

Dialogs& dialogs() {
    static QtDialogs real;
    return installed ? *installed : real;
}

void setDialogs(Dialogs* replacement) {
    installed = replacement;
}

} // namespace ui
