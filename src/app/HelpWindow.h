#pragma once
// The one layout of the five help windows: both flags along the top, the English text on the left
// and the Italian text on the right, in two read-only memos. The help windows have no code of their
// own: the user reads and closes them.

#include "platform/widgets/TForm.h"

class QLabel;
class QPlainTextEdit;

class HelpWindow : public TForm {
    Q_OBJECT
public:
    HelpWindow(const QString& name, const QString& english, const QString& italian, QWidget* parent);

    QLabel* Image1;
    QLabel* Image2; // United Kingdom flag
    QLabel* Image3; // Italian flag
    QLabel* Label1; // "English Help"
    QLabel* Label2; // "Italian Help"
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
};
