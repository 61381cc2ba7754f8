#pragma once
// One film file of either kind, as the title entry and kovalt-inspect take it: an .mkv, .mp4, .m4v,
// .mov or .webm file through the FFmpeg module (MediaInspection.h), any other file as an AVI file
// (AviInspection.h), exactly as before. A film is in AVI files or in the other containers, never both.

#include "entry/AviInspection.h"
#include "entry/MediaInspection.h"

#include <optional>

struct FilmTotals {
    AviTotals avi;     // the parts of a film in AVI files
    MediaTotals media; // the parts of a film in the other containers

    bool operator==(const FilmTotals&) const = default;
};

struct FilmResult {
    FilmTotals totals;
    AviTexts texts;
};

// True for the names of the films the program reads: .avi and the other containers' extensions
// (isMediaFile), any letter case.
bool isFilmFile(const QString& path);

// Inspects `path` as the next part of the film `totals` describes. std::nullopt when the file cannot
// be opened; throws AviError as the inspection of its kind does, Folder for a folder, and
// DifferentKinds for a file of the other kind than the film's parts so far. Nothing changes on a
// failure. Films that are no AVI are read by the film-reading helper of `client` (one per scan, say),
// in the first form by the program's shared one.
std::optional<FilmResult> inspectFilm(const FilmTotals& totals, const QString& path, AviLanguage language);
std::optional<FilmResult> inspectFilm(const FilmTotals& totals, const QString& path, AviLanguage language,
                                      ProbeClient& client);

// Tells the film-reading helper of `client` (the program's shared one in the first form) which films
// are asked for next, in order, so it reads each while the program works on the one before. Only the
// files the helper reads are passed on.
void expectFilms(const QStringList& paths);
void expectFilms(const QStringList& paths, ProbeClient& client);
