#pragma once
// The controls a report definition places in its bands, positioned in millimetres from the band's
// left and top edge: fixed text, a field's text, a picture frame and the page number.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

namespace report {

class Band;

// A report font: family, size in points, bold; colour of the text.
struct Font {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    QColor colour = Qt::black;
};

enum class Align { Left, Centre, Right };

class Control : public QObject {
    Q_OBJECT
public:
    // Placed in `band`, which owns it.
    Control(Band* band, const QString& name, const QRectF& mm);

    Band* band() const;
    QRectF rect() const { return m_rect; } // within the band, in mm
    void setRect(const QRectF& mm) { m_rect = mm; }

    // Centred in the band: the left edge is worked out from the band's width at layout.
    bool centredInBand() const { return m_centred; }
    void setCentredInBand(bool on) { m_centred = on; }

    Font font() const { return m_font; }
    void setFont(const Font& font) { m_font = font; }
    Align alignment() const { return m_align; }
    void setAlignment(Align align) { m_align = align; }
    QColor background() const { return m_background; } // invalid: transparent
    void setBackground(const QColor& colour) { m_background = colour; }
    // Sized to its text: the width follows the text at layout, the height stays.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

private:
    QRectF m_rect;
    bool m_centred = false;
    Font m_font;
    Align m_align = Align::Left;
    QColor m_background;
    bool m_autoSize = false;
};

// Fixed text.
class Label : public Control {
    Q_OBJECT
public:
    using Control::Control;
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; } // the next run prints it

private:
    QString m_caption;
};

// The text of one field of the report's dataset, for the record the detail band prints.
class DataText : public Control {
    Q_OBJECT
public:
    DataText(Band* band, const QString& name, const QRectF& mm, const QString& field);
    QString field() const { return m_field; }

private:
    QString m_field;
};

// A picture frame. It holds its own copy of the picture (shared until either side changes it); a
// null picture leaves it empty, and an empty frame draws nothing.
class ImageFrame : public Control {
    Q_OBJECT
public:
    using Control::Control;
    // `encoded`: the picture's own compressed file bytes (a JPEG), when there are such; a saved
    // report stores those instead of the pixels.
    void setPicture(const QImage& picture, const QByteArray& encoded = QByteArray());
    QImage picture() const { return m_picture; }
    QByteArray encodedPicture() const { return m_encoded; }
    // Stretched: the picture fills the frame whatever its proportions. Otherwise it keeps its size at
    // 96 dots per inch, centred when `centre` is on, else at the top-left corner; either way clipped.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    bool centre() const { return m_centre; }
    void setCentre(bool on) { m_centre = on; }

private:
    QImage m_picture;
    QByteArray m_encoded;
    bool m_stretch = true;
    bool m_centre = false;
};

// The current page number, alone.
class PageNumber : public Control {
    Q_OBJECT
public:
    using Control::Control;
};

} // namespace report
