#pragma once
// The "insert the floppy in drive A" box. Nobody has a floppy drive: drive A is a folder, so the box
// shows which folder and lets the user choose another one, which is written to the engine
// configuration exactly as `kovalt-admin drive A DIR` writes it, for this and every later run.
// OK goes on; Cancel, Escape and the close box stop the work that asked. For Save DB the box also
// says what the folder holds that the backup would replace, and refuses a folder it cannot write.

#include <QDialog>

#include "platform/ui/Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class DrivePrompt : public QDialog {
    Q_OBJECT
public:
    explicit DrivePrompt(const DrivePromptRequest& request, QWidget* parent = nullptr);

    QLabel* message;        // the prompt's own text
    QLabel* note;           // what the folder holds that matters here; hidden when there is nothing
    QLineEdit* folder;      // the folder drive A stands for now (read-only)
    QPushButton* choose;    // "Choose folder..."
    QPushButton* ok;
    QPushButton* cancel;    // "Cancel" / "Annulla"

    // Asks for a folder and maps drive A to it; a cancelled chooser changes nothing, a failed write
    // is reported and keeps the former folder. For a prompt that writes, a folder the program cannot
    // write is named as such and not taken.
    void chooseFolder();

private:
    void showCurrentFolder();
    DrivePromptRequest m_request;
};

} // namespace ui
