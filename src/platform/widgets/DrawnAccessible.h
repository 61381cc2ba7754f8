#pragma once
// What a drawn control tells screen readers: the toolkit knows nothing of a control that paints
// itself, so the control declares its role and, through a text provider, what it shows. Its name
// is the accessible name a window gave it, else what it shows (a picture button's caption, a
// band's text, a bar's percentage), else its hint.

#include <QAccessible>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace a11y {

// Declares `control` a drawn control of `role`. `shown` gives the text it shows now (may be empty);
// `press`, for buttons, is what the screen reader's press action does.
void describe(QWidget* control, QAccessible::Role role, std::function<QString()> shown = {},
              std::function<void()> press = {});

// Tells listening screen readers that what the control shows has changed.
void shownTextChanged(QWidget* control);

// A label that shows a value beside a caption label: read as "caption: value", both as they are now.
void captionedValue(QLabel* value, const QLabel* caption);

// The name a screen reader reads for any widget (through the toolkit's own interfaces).
QString nameOf(QWidget* widget);

// A picture that only decorates (a background, a word drawn as a banner): screen readers do not
// see it at all, as the window's interface leaves it out of its children.
void setDecorative(QWidget* picture);
bool isDecorative(const QObject* object);

// Gives every unnamed widget under `window` a name: its hint where it has one, its orientation for a
// scroll bar, and the name of the control it is a part of for the rest; a picture label without a
// name decorates and is left out (setDecorative). Run by every window when it is shown, so windows
// built anywhere get it.
void nameUnnamed(QWidget* window);

} // namespace a11y
