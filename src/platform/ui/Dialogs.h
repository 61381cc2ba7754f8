#pragma once
// Every message box, file dialog and modal showing goes through one interface, so a test reads every
// box that was shown and answers every dialog without blocking (ScriptedDialogs).

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

// What a floppy prompt shows and what its folder is for.
struct DrivePromptRequest {
    QString text;        // the prompt's own words ("INSERT A FLOPPY IN DRIVE A")
    bool english = true; // the language of its captions
    // The folder is written (Save DB): a folder the program cannot write is refused when chosen.
    bool writes = false;
    // What the folder of drive A holds that the user must see before going on (the copy Save DB
    // would replace); asked when the prompt opens and again whenever the folder changes. Empty: none.
    std::function<QString()> note;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The standard error box: caption "Kovalt", error icon, one OK button; withFullStop(message).
    virtual void showError(const QString& message) = 0;
    // The plain message box: caption "Kovalt", no icon, one OK button.
    virtual void showMessage(const QString& text) = 0;
    // The standard error box with `detail` behind its "Show Details..." button (the system's reason).
    virtual void showDetailedError(const QString& message, const QString& detail) = 0;
    // The plain message box with `detail` behind its "Show Details..." button (a path, a count).
    virtual void showDetailedMessage(const QString& text, const QString& detail) = 0;
    // The "insert the floppy" box: its text, the note if any, below them the folder that stands for
    // drive A and a button that maps drive A to another folder for this and every later run
    // (DrivePrompt), then OK and Cancel. True for OK; false for Cancel, Escape or the close box, after
    // which the caller does nothing further.
    virtual bool showDrivePrompt(const DrivePromptRequest& request) = 0;
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Button { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
    // A message dialog captioned by its kind (the windows that need one say which); returns the button.
    virtual Button ask(const QString& caption, const QString& text, Icon icon, QList<Button> buttons) = 0;
    // A file-open dialog; filter as Qt writes it ("Avi Files (*.avi)"); empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& directory = QString()) = 0;
    // A file-save dialog; `suffix` (without the dot) is added to a name chosen without one; empty
    // when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& suffix, const QString& directory = QString()) = 0;
    // A folder chooser starting at `directory`; empty when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& directory) = 0;
    // Shows a window modally and returns when it closes; the result the window gave.
    virtual int showModal(QWidget* window) = 0;
};

// The interface in use: the real boxes unless a test installed another. Not owned.
Dialogs& dialogs();
void setDialogs(Dialogs* dialogs); // nullptr restores the real boxes

// "a full stop added after a final letter or digit", as the standard error box writes its message.
QString withFullStop(const QString& message);

} // namespace ui
