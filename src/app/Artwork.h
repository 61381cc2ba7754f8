#pragma once
// Every picture the windows show, drawn in code: a dark, colourful, coherent style. Pictures are
// drawn once and cached; all calls are cheap after the first.

#include <QList>
#include <QPixmap>
#include <QString>

namespace artwork {

QPixmap background(QSize size, int variant = 0); // dark textured background; variant per window
QList<QPixmap> banner(QSize size);               // nine frames of the animated product banner
inline constexpr int kBannerFrames = 9;
QPixmap bannerFrame(QSize size, int frame);      // one of them: 0 is the still picture
// A menu / window button face: coloured words on black. Highlighted also serves as pressed.
QPixmap buttonFace(const QString& words, QSize size, bool highlighted);
QPixmap helpButtonFace(bool highlighted);              // 70 x 30, "Help" in red; yellow when highlighted
QPixmap decoration(int which, QSize size);             // small decorative pictures (0..5 on the menu)
QPixmap coverFrame(QSize size);                        // the frame behind a cover (browse window SFONDO)
QImage placeholderCover();                             // 265 x 345: warning sign, "No Cover", product name
QList<QPixmap> clapper(QSize size);                    // the insert confirmation's clapper animation
QPixmap titleBanner(const QString& words, QSize size); // a still banner with a window's title
QPixmap appIcon(int size);

} // namespace artwork
