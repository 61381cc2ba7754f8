#pragma once
// The test stand-in for the boxes: records what was shown, answers from scripts, never blocks.
// Installed for its lifetime (constructor installs, destructor restores the real boxes).

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QWidget>
#include <functional>

#include "platform/ui/Dialogs.h"

namespace ui {

class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void showError(const QString& message) override;
    void showMessage(const QString& text) override;
    void showDetailedError(const QString& message, const QString& detail) override;
    void showDetailedMessage(const QString& text, const QString& detail) override;
    bool showDrivePrompt(const DrivePromptRequest& request) override;
    Button ask(const QString& caption, const QString& text, Icon icon, QList<Button> buttons) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& directory) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& suffix, const QString& directory) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& directory) override;
    int showModal(QWidget* window) override;

    QStringList errors;   // as shown, full stop added
    QStringList errorDetails; // the detail text of each error box that had one
    QStringList messages; // plain boxes and floppy prompts, by their text
    QStringList details;  // the detail text of each detailed message box
    struct Asked { QString caption, text; Icon icon; QList<Button> buttons; };
    QList<Asked> asked;
    struct FileDialog { QString title, filter, directory; };
    QList<FileDialog> fileDialogs;
    QList<QPointer<QWidget>> modals;
    struct FolderDialog { QString title, directory; };
    QList<FolderDialog> folderDialogs;

    QQueue<Button> answers;      // for ask(); the first offered button when empty
    QQueue<QString> fileAnswers; // for openFileName() and saveFileName(); "" (cancelled) when empty
    QQueue<QString> folderAnswers; // for chooseFolder(); "" (cancelled) when empty
    // Runs while a floppy prompt is shown: the test reads it and clicks its buttons or presses its
    // keys here. The prompt's answer is the one the script gave (OK, Cancel, Escape, the close box);
    // a prompt the script left open, and one shown without a script, is answered with OK.
    std::function<void(QWidget*)> onDrivePrompt;
    // Runs while a window is "modal": the test clicks its buttons here. The window is shown for the
    // call and hidden after it. Without a script the window is just shown and hidden.
    std::function<int(QWidget*)> onModal;
};

} // namespace ui
