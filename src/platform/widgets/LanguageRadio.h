#pragma once
// One half of a window's language pair: a 73 x 17 radio button (hand cursor, bold Verdana, on black)
// with a 25 x 15 flag picture to its left. The two radios of a window share the window as parent, so
// exactly one is checked. Clicking the checked one does nothing (no clicked signal is relayed).

#include <QRadioButton>

enum class Language { English, Italian };

class LanguageRadio : public QRadioButton {
    Q_OBJECT
public:
    // `at` is the radio's top-left; the flag sits 32 px to its left, one pixel lower.
    LanguageRadio(Language language, QPoint at, QWidget* window);

signals:
    void chosen(); // a click that changed the choice: the window's RadioNClick handler runs

private:
    bool m_wasChecked = false;
};
