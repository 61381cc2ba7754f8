#pragma once
// The real boxes and dialogs: QMessageBox captioned with the application title, QFileDialog, and a
// modal loop that runs until the shown window hides.

#include "platform/ui/Dialogs.h"

namespace ui {

class QtDialogs : public Dialogs {
public:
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
};

} // namespace ui
