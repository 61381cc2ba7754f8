// The picture button: three faces and the enter / down / click events the windows hang sounds on.
#include "platform/widgets/ImageButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/DrawnAccessible.h"

// Paints one of three pictures according to a face state that the pointer events drive. Entering
// and leaving switch between normal and highlighted, a left press sets the pressed face, and the
// release decides whether it was a click. The screen reader's press goes through click(), which
// emits the same signals without changing the face.
ImageButton::ImageButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    a11y::describe(
        this, QAccessible::Button, [this] { return m_caption; }, [this] { click(); });
}

void ImageButton::setCaption(const QString& caption) {
    m_caption = caption;
    a11y::shownTextChanged(this);
}

void ImageButton::setFaces(const QPixmap& normal, const LazyPixmap& highlighted, const LazyPixmap& pressed) {
    m_normal = normal;
    m_highlighted = highlighted;
    m_pressed = pressed;
    update();
}

void ImageButton::click() {
    emit mouseDown();
    emit clicked();
}

void ImageButton::paintEvent(QPaintEvent*) {
    // Only the chosen face is asked for its pixmap, so the other two stay undrawn until their
    // turn.
    const QPixmap& face = (m_face == Face::Pressed       ? m_pressed
                           : m_face == Face::Highlighted ? m_highlighted
                                                         : m_normal)
                              .pixmap();
    if (face.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), face);
}

void ImageButton::enterEvent(QEnterEvent*) {
    m_inside = true;
    // A held button keeps its pressed face as the pointer crosses the edge; mouseReleaseEvent()
    // relies on that face to know a press began here.
    if (m_face != Face::Pressed)
        m_face = Face::Highlighted;
    update();
    emit mouseEnter();
}

void ImageButton::leaveEvent(QEvent*) {
    m_inside = false;
    if (m_face != Face::Pressed)
        m_face = Face::Normal;
    update();
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_face = Face::Pressed;
    update();
    emit mouseDown();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_face != Face::Pressed)
        return;
    const bool over = rect().contains(event->position().toPoint());
    // The face is settled before clicked() is emitted, so a handler sees the button already
    // released.
    m_face = over ? Face::Highlighted : Face::Normal;
    update();
    // A press dragged off the button and released elsewhere is not a click.
    if (over)
        emit clicked();
}
