#pragma once
// One preview of the print studio: keeps the whole picture as loaded (what the cover sheet prints)
// and draws a copy made once at the preview's size, stretched to fill the box whatever its proportions.

#include <QImage>
#include <QWidget>

class CoverPreview : public QWidget {
    Q_OBJECT
public:
    CoverPreview(const QRect& place, const QString& name, QWidget* parent);

    // `encoded`: the file's compressed bytes that decode to `picture`, when there are such.
    void setPicture(const QImage& picture, const QByteArray& encoded = QByteArray());
    const QImage& picture() const { return m_picture; } // the whole picture, not the drawn copy
    const QByteArray& encoded() const { return m_encoded; }
    const QImage& drawn() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_picture;
    QByteArray m_encoded;
    QImage m_drawn;
};
