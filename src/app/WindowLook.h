#pragma once
// What every window of the program shares in its look: the stretched background picture, the bold
// labels, and the note that tells what a window is for.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class ImageButton;
class QLabel;
class QWidget;

namespace look {

// Fonts: the windows ask for Verdana and get the nearest bold sans the system has.
QFont verdana(int pixelHeight, bool bold = true);
// Text colour (labels, edits, buttons) and the edit background of one control. A disabled control
// is greyed: grey text on a background faded towards grey, so it never looks usable.
void paint(QWidget* widget, const QColor& text, const QColor& base = Qt::white);

// A picture label named `Image1` covering the whole client area with a stretched background.
QLabel* addBackground(QWidget* window, int variant);
// A transparent label at `place` with coloured bold text.
QLabel* addLabel(QWidget* window, const QString& name, const QString& text, QRect place, const QColor& colour,
                 int pixelHeight, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

// A window's help button: 70 x 30, "Help" in red, yellow under the pointer; named "Help".
ImageButton* addHelpButton(QWidget* window, QPoint at);

// The product caption on a window and its icon.
void setProductCaption(QWidget* window);

} // namespace look
