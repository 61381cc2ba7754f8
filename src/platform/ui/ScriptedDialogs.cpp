// The test stand-in for the boxes and dialogs: records, answers from scripts, never blocks.
#include "platform/ui/ScriptedDialogs.h"

#include "platform/ui/DrivePrompt.h"
#include "platform/widgets/TForm.h"

namespace ui {

ScriptedDialogs::ScriptedDialogs() {
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    if (&dialogs() == this)
        setDialogs(nullptr);
}

void ScriptedDialogs::showError(const QString& message) {
    errors << withFullStop(message);
}

void ScriptedDialogs::showMessage(const QString& text) {
    messages << text;
}

void ScriptedDialogs::showDetailedMessage(const QString& text, const QString& detail) {
    messages << text;
    details << detail;
}

void ScriptedDialogs::showDetailedError(const QString& message, const QString& detail) {
    errors << withFullStop(message);
    errorDetails << detail;
}

// The real prompt, handed to the script instead of waiting for a user.
bool ScriptedDialogs::showDrivePrompt(const DrivePromptRequest& request) {
    messages << request.text;
    if (!onDrivePrompt)
        return true;
    DrivePrompt prompt(request);
    prompt.show();
    onDrivePrompt(&prompt);
    // A button, a key or the close box that answered it has hidden it.
    return prompt.isVisible() || prompt.result() == QDialog::Accepted;
}

QString ScriptedDialogs::chooseFolder(QWidget*, const QString& title, const QString& directory) {
    folderDialogs.append({title, directory});
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}

Dialogs::Button ScriptedDialogs::ask(const QString& caption, const QString& text, Icon icon,
                                     QList<Button> buttons) {
    asked.append({caption, text, icon, buttons});
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons.isEmpty() ? Button::Ok : buttons.front();
}

QString ScriptedDialogs::openFileName(QWidget*, const QString& title, const QString& filter,
                                      const QString& directory) {
    fileDialogs.append({title, filter, directory});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& title, const QString& filter,
                                      const QString&, const QString& directory) {
    fileDialogs.append({title, filter, directory});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

int ScriptedDialogs::showModal(QWidget* window) {
    modals << window;
    // Only inline members of TForm are used here, as in the real modal loop.
    TForm* form = window->inherits("TForm") ? static_cast<TForm*>(window) : nullptr;
    QPointer<QWidget> alive(window);
    if (form)
        form->beginModal();
    window->show();
    int result = onModal ? onModal(window) : 0;
    if (!alive)
        return result != 0 ? result : 2;
    // A window the script left open is closed as a user would close it (its close handler runs);
    // if that handler refuses, the window is hidden all the same so the test goes on.
    if (window->isVisible())
        window->close();
    if (window->isVisible())
        window->hide();
    if (form) {
        form->endModal();
        if (result == 0)
            result = form->ModalResult();
    }
    return result != 0 ? result : 2; // closed without a result: cancelled
}

} // namespace ui
