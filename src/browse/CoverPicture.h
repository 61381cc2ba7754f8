#pragma once
// A picture control for film covers: the picture scaled to fit with its proportions kept and
// centred, or stretched over the control; a click is reported.

#include <QImage>
#include <QWidget>

class CoverPicture : public QWidget {
    Q_OBJECT
public:
    explicit CoverPicture(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    void setStretch(bool on);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_stretch = false;
};
