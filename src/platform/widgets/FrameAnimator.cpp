// The animated picture: frames stepped by a timer on the user-interface thread.
#include "platform/widgets/FrameAnimator.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/DrawnAccessible.h"

// Steps through a list of pictures on a timer and paints the current one stretched over the
// widget. Each timeout calls advance(), which moves the index and requests a repaint; paintEvent()
// then asks that frame for its pixmap, so a lazy frame is drawn only when reached. While the list
// is not empty, the index stays within it.
FrameAnimator::FrameAnimator(QWidget* parent) : QWidget(parent) {
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &FrameAnimator::advance);
    // Named by the window (or its hint); a screen reader's press acts as a click.
    a11y::describe(this, QAccessible::Animation, {}, [this] { emit clicked(); });
}

void FrameAnimator::setFrames(const QList<QPixmap>& frames, int intervalMs) {
    setFramesDrawnWhenShown(QList<LazyPixmap>(frames.cbegin(), frames.cend()), intervalMs);
}

void FrameAnimator::setFramesDrawnWhenShown(const QList<LazyPixmap>& frames, int intervalMs) {
    m_frames = frames;
    m_timer.setInterval(intervalMs);
    m_frame = 0;
    // The new list and index are already in place when stopped() is emitted.
    if (m_frames.isEmpty())
        stop();
    update();
}

void FrameAnimator::setFrameIndex(int frame) {
    if (frame < 0 || frame >= m_frames.size())
        return;
    m_frame = frame;
    update();
}

void FrameAnimator::start() {
    if (m_frames.isEmpty() || m_timer.isActive())
        return;
    // The index is kept, so the animation goes on from the current frame.
    m_timer.start();
}

void FrameAnimator::stop() {
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit stopped();
}

void FrameAnimator::advance() {
    if (m_frames.isEmpty())
        return;
    // With three frames the index runs 0, 1, 2; the next tick returns to 0 when looping, else
    // stops with frame 2 still showing.
    if (m_frame + 1 < m_frames.size()) {
        ++m_frame;
    } else if (m_loop) {
        m_frame = 0;
    } else {
        stop();
        return;
    }
    update();
}

void FrameAnimator::paintEvent(QPaintEvent*) {
    if (m_frames.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_frames.at(m_frame).pixmap());
}

void FrameAnimator::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
