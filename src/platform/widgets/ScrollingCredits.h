#pragma once
// A band of text that scrolls upward: every tick moves it one pixel, each line is centred and cut to
// the band's width, and when the last line has left the top the text starts again from below.
// Lines are laid out once per text change, and only the lines inside the band are drawn, so a very
// long text scrolls at the same pace as a short one.

#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class ScrollingCredits : public QWidget {
    Q_OBJECT
public:
    explicit ScrollingCredits(QWidget* parent = nullptr);
    void setText(const QString& text);
    void setTextColour(const QColor& colour);
    void setIntervalMs(int ms) { m_timer.setInterval(ms); } // 50 by default
    void start();
    void stop();
    bool animating() const { return m_timer.isActive(); }
    void tick();                            // one step, as the timer does
    int offset() const { return m_offset; } // pixels scrolled since the text last started
    int lineCount() const { return m_lines.size(); }
    int lineHeight() const { return m_lineHeight; }
    QStringList lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void layOut();
    QStringList m_lines;
    QList<QStaticText> m_laidOut;
    int m_lineHeight = 0;
    QColor m_colour = Qt::green;
    int m_offset = 0;
    QTimer m_timer;
};
