#pragma once
// The base of every window: a top-level widget with a fixed client area whose show, hide and close
// handlers run inside the handler guard. An error in FormShow skips the rest of it and the window
// still opens; an error in FormClose keeps the window open. ShowModal goes through ui::dialogs() so
// tests never block; setting ModalResult while modal closes the window with that result.
// A window shown modally is a dialog: only its close box, and Enter presses the focused button
// (else the default one). Every window names its unnamed controls for screen readers when shown.

#include <QWidget>

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // Fixed client area, single fixed border: system menu and minimize box, no resize, no maximize.
    void setClientSize(int width, int height);
    void setCentred(bool on) { m_centred = on; } // centred on the desktop at every show
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    void Show();
    void Hide();
    bool Close();    // true when the window closed
    int ShowModal(); // also takes the minimize box away: a dialog offers only its close box
    bool isModal() const { return m_modal; }
    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result); // non-zero while modal closes the window

    // Used by the real modal loop in platform/ui.
    void beginModal() {
        m_modal = true;
        m_modalResult = 0;
    }
    void endModal() { m_modal = false; }

signals:
    void shown();
    void hidden();
    void closed();

protected:
    virtual void FormShow() {}
    virtual void FormHide() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_centred = true;
    bool m_modal = false;
    int m_modalResult = 0;
};
