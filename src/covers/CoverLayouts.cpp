/*
 * Holds the table of cover layouts and answers whether a set of frames can go on one sheet. Frames
 * are bits, so a set is one unsigned mask; framesThatClash checks it against the table through
 * someLayoutFills and, when no layout covers it, picks two frames to report.
 */
#include "covers/CoverLayouts.h"

namespace covers {
namespace {

constexpr SheetFrame allFrames[] = {Front1, Front2, Back1, Back2};

bool someLayoutFills(unsigned frames) {
    for (const CoverLayout& layout : coverLayouts()) {
        // A layout may fill more than is asked for: Front1 alone is also met by Front1 | Front2.
        // An empty set is met by the first layout.
        if ((layout.frames & frames) == frames)
            return true;
    }
    return false;
}

} // namespace

const std::vector<CoverLayout>& coverLayouts() {
    static const std::vector<CoverLayout> layouts = {
        {QStringLiteral("ONE FRONT CD COVER"), Front1},
        {QStringLiteral("TWO FRONT CD COVERS"), Front1 | Front2},
        {QStringLiteral("ONE BACK CD COVER"), Back1},
        {QStringLiteral("TWO BACK CD COVERS"), Back1 | Back2},
        {QStringLiteral("ONE FRONT & BACK CD COVER"), Front1 | Back2},
    };
    return layouts;
}

QString frameName(SheetFrame frame) {
    switch (frame) {
    case Front1:
        return QStringLiteral("front1");
    case Front2:
        return QStringLiteral("front2");
    case Back1:
        return QStringLiteral("back1");
    case Back2:
        return QStringLiteral("back2");
    }
    return QString();
}

std::optional<std::pair<SheetFrame, SheetFrame>> framesThatClash(unsigned frames) {
    if (someLayoutFills(frames))
        return std::nullopt;
    for (SheetFrame a : allFrames) {
        for (SheetFrame b : allFrames) {
            // a < b takes each pair once, lower bit first. For Front1 | Front2 | Back1, the two
            // fronts pass because a layout has both, then Front1 with Back1 fits none and is
            // returned.
            if (a < b && (frames & a) && (frames & b) && !someLayoutFills(a | b))
                return std::pair{a, b};
        }
    }
    // Every pair goes together but the whole does not: name the first two.
    SheetFrame first = Front1, second = Front1;
    bool haveFirst = false;
    for (SheetFrame frame : allFrames) {
        if (!(frames & frame))
            continue;
        if (!haveFirst) {
            first = frame;
            haveFirst = true;
        } else {
            second = frame;
            break;
        }
    }
    return std::pair{first, second};
}

} // namespace covers
