#pragma once
// An animated picture: frames shown in turn on a timer serviced by the user-interface thread,
// stretched over the control. start(), stop(), the current frame; stopped() whenever the animation
// stops (by the program or by a click handler), clicked() on a click.

#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "platform/widgets/LazyPixmap.h"

class FrameAnimator : public QWidget {
    Q_OBJECT
public:
    explicit FrameAnimator(QWidget* parent = nullptr);
    void setFrames(const QList<QPixmap>& frames, int intervalMs = 100);
    void setFramesDrawnWhenShown(const QList<LazyPixmap>& frames, int intervalMs = 100);
    int frameCount() const { return m_frames.size(); }
    int frameIndex() const { return m_frame; }
    void setFrameIndex(int frame);
    bool animating() const { return m_timer.isActive(); }
    void start();
    void stop();            // emits stopped() when it was running
    void advance();         // one tick, as the timer does: tests step it by hand
    void setLoop(bool loop) { m_loop = loop; } // false: stops itself after the last frame

signals:
    void stopped();
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QList<LazyPixmap> m_frames;
    int m_frame = 0;
    bool m_loop = true;
    QTimer m_timer;
};
