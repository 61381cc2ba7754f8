#pragma once
// A horizontal progress bar drawn as a lit cylinder: lime body, white fill, raised inner and lowered
// outer bevel, and a centred bold text with a light shadow. The text is the percentage ("42%"), or
// the done text once the bar is full. Setting the position repaints at once, so a loop that moves the
// bar shows every step without returning to the event loop.

#include <QWidget>

class CylinderProgress : public QWidget {
    Q_OBJECT
public:
    explicit CylinderProgress(QWidget* parent = nullptr);

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int position() const { return m_position; }
    // Stored clamped to minimum..maximum; the bar is repainted before the call returns.
    void setPosition(int position);
    // A new maximum above the minimum is stored and pulls a position above it down to it; the
    // present value or one at or below the minimum changes nothing.
    void setMaximum(int maximum);
    // Likewise for a new minimum below the maximum.
    void setMinimum(int minimum);
    // Shown instead of "100%" when the bar is full.
    void setDoneText(const QString& text);
    QString doneText() const { return m_doneText; }

    // (position - minimum) / (maximum - minimum) x 100, to the nearest whole number.
    int percent() const { return percentAt(m_position); }
    int percentAt(int position) const; // what percent() would be at that position
    QString text() const;              // what the bar shows

    // How many immediate repaints the bar has made on changes: the exchange benchmark reads it.
    int repaintCount() const { return m_repaints; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void changed();

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    QString m_doneText;
    int m_repaints = 0;
};
