#pragma once
// The "insert the floppy in drive A" box. Nobody has a floppy drive: drive A is a folder, so the box
// shows which folder and lets the user choose another one, which is written to the engine
// configuration exactly as `kovalt-admin drive A DIR` writes it, for this and every later run.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class DrivePrompt : public QDialog {
    Q_OBJECT
public:
    DrivePrompt(const QString& text, bool english, QWidget* parent = nullptr);

    QLabel* message;        // the prompt's own text
    QLineEdit* folder;      // the folder drive A stands for now (read-only)
    QPushButton* choose;    // "Choose folder..."
    QPushButton* ok;

    // Asks for a folder and maps drive A to it; a cancelled chooser changes nothing, a failed write
    // is reported and keeps the former folder.
    void chooseFolder();

private:
    void showCurrentFolder();
    bool m_english;
};

} // namespace ui
