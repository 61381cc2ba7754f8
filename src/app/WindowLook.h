#pragma once
// What every window of the program shares in its look: the stretched background picture and the other
// pictures, the bold labels and captions, the push buttons, and the note that tells what a window is for.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class ImageButton;
class QLabel;
class QPixmap;
class QPushButton;
class QWidget;

namespace look {

// Fonts: the windows ask for Verdana and get the nearest bold sans the system has.
QFont verdana(int pixelHeight, bool bold = true);
// Text colour (labels, edits, buttons) and the edit background of one control. A disabled control
// is greyed: grey text on a background faded towards grey, so it never looks usable.
void paint(QWidget* widget, const QColor& text, const QColor& base = Qt::white);

// A picture label named `Image1` covering the whole client area with a stretched background.
QLabel* addBackground(QWidget* window, int variant);
// A picture stretched over `place`. An empty name or accessible name leaves that one unset.
QLabel* addPicture(QWidget* window, const QString& name, const QPixmap& pixmap, QRect place,
                   const QString& accessibleName = {});
// A transparent label at `place` with coloured bold text.
QLabel* addLabel(QWidget* window, const QString& name, const QString& text, QRect place, const QColor& colour,
                 int pixelHeight, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A caption sized to its text from `at`, coloured like a control (greyed when disabled).
QLabel* addCaption(QWidget* window, const QString& name, const QString& text, QPoint at, const QColor& colour,
                   const QFont& font = verdana(11));
// A push button at `place` with its caption in bold Verdana.
QPushButton* addButton(QWidget* window, const QString& name, const QString& text, QRect place,
                       int pixelHeight = 11);

// A window's help button: 70 x 30, "Help" in red, yellow under the pointer; named "Help".
ImageButton* addHelpButton(QWidget* window, QPoint at);

// The product caption on a window and its icon.
void setProductCaption(QWidget* window);

} // namespace look
