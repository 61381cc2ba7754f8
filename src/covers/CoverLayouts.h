#pragma once
// The print studio's cover layouts and the cover sheet frames each one fills. The upper front and
// upper back frames share the top half of the sheet, the lower ones the bottom half, so no layout
// fills both frames of a half; anything that fills frames by other means (kovalt-report) keeps to
// what some layout fills.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace covers {

enum SheetFrame : unsigned { Front1 = 1u, Front2 = 2u, Back1 = 4u, Back2 = 8u };

struct CoverLayout {
    QString name;    // as the print studio's combo box lists it
    unsigned frames; // SheetFrame bits
};

const std::vector<CoverLayout>& coverLayouts();

// The frame's name on the sheet: "front1", "front2", "back1", "back2".
QString frameName(SheetFrame frame);

// Nothing when some layout fills every frame in `frames`; otherwise the first two frames (in the
// order front1, front2, back1, back2) that no layout fills together.
std::optional<std::pair<SheetFrame, SheetFrame>> framesThatClash(unsigned frames);

} // namespace covers
