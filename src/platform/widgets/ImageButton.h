#pragma once
// A picture button with three faces: normal, highlighted while the pointer is over it, pressed while
// held down. Screen readers see a push button named by its caption, else its hint. Emits mouseEnter,
// mouseDown (before clicked) and clicked, like the kit it stands for.

#include <QPixmap>
#include <QWidget>

#include "platform/widgets/LazyPixmap.h"

class ImageButton : public QWidget {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);
    // The faces under the pointer and pressed are drawn when first shown, if given to be drawn.
    void setFaces(const QPixmap& normal, const LazyPixmap& highlighted, const LazyPixmap& pressed);
    void setHint(const QString& hint) { setToolTip(hint); }
    // The words its faces show: what a screen reader reads as the button's name.
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    enum class Face { Normal, Highlighted, Pressed };
    Face face() const { return m_face; }
    void click(); // as a user's click: mouseDown, then clicked

signals:
    void mouseEnter();
    void mouseDown();
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    LazyPixmap m_normal, m_highlighted, m_pressed;
    QString m_caption;
    Face m_face = Face::Normal;
    bool m_inside = false;
};
