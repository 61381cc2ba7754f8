#pragma once
// Crafted film files that make FFmpeg itself spend memory or time where the header read's own budget
// never looks, for the tests and the benchmark of the film-reading helper.

#include <QString>

namespace hostile {

// An MP4 of `tracks` one-frame video tracks, written by ffmpeg, whose sample tables are then made to
// claim `samples` samples in each track (a constant sample size, one chunk of them all, one time-to-
// sample run): a few KB that make FFmpeg build an index of `samples` entries per track. False with
// the reason in `error` when ffmpeg fails or the tables are not where MP4 puts them.
bool writeSampleTableFilm(const QString& ffmpeg, const QString& path, int tracks, quint32 samples,
                          QString* error = nullptr);

// A Matroska file of one H.264 video track (one block of zeros) whose Tags hold `tags` tags of
// distinct names: FFmpeg adds each to a dictionary it searches whole, so the time grows with the
// square of the count. Written directly; false with the reason in `error` when it cannot be.
bool writeManyTagsFilm(const QString& path, int tags, QString* error = nullptr);

} // namespace hostile
