/*
 * Fills a temporary catalogue with a fixed set of films and gives the titles to expect from it.
 * addBrowseFilms adds them in title order, the same order as allBrowseTitles, so a change to one
 * has to be made in the other. Callers can hand in cover paths, which go to the films by position.
 * Tests rely on single values here, such as ALIEN being first.
 */
#pragma once
// The small catalogue the browse tests share: seven films whose kinds, actors and ratings differ
// only by letter case or a trailing blank where the exact comparison matters, each with a plot.

#include <QStringList>

#include "support/TempCatalogue.h"

inline void addBrowseFilms(TempCatalogue& catalogue, const QStringList& covers = {}) {
    // A list shorter than the films is fine: with two paths, ALIEN and BLADE RUNNER get them and
    // the rest get an empty path.
    auto cover = [&](int i) { return i < covers.size() ? covers[i] : QString(); };
    catalogue.addFilm({.title = "ALIEN",
                       .kind = "Horror",
                       .actors = "Sigourney Weaver",
                       .rate = "Great",
                       .saw = true,
                       .trama = "In space no one\r\ncan hear you scream.",
                       .cover = cover(0),
                       .id = "CD01"});
    catalogue.addFilm({.title = "BLADE RUNNER",
                       .kind = "Sci-Fi",
                       .actors = "Harrison Ford",
                       .rate = "Great",
                       .trama = "Replicants.",
                       .cover = cover(1),
                       .id = "CD02"});
    catalogue.addFilm({.title = "CASABLANCA",
                       .kind = "Drama",
                       .actors = "Humphrey Bogart",
                       .rate = "Good",
                       .saw = true,
                       .trama = "Play it again.",
                       .cover = cover(2),
                       .id = "CD03"});
    catalogue.addFilm({.title = "DUNE",
                       .kind = "DRAMA",
                       .actors = "harrison ford",
                       .rate = "good",
                       .trama = "Spice.",
                       .cover = cover(3),
                       .id = "CD04"});
    catalogue.addFilm({.title = "ERASERHEAD",
                       .kind = "Drama",
                       .actors = "Jack Nance",
                       .rate = "Great",
                       .trama = "In heaven.",
                       .cover = cover(4),
                       .id = "CD05"});
    // The blank after "Drama" is deliberate: a filter for "Drama" must leave this film out.
    catalogue.addFilm({.title = "FARGO",
                       .kind = "Drama ",
                       .actors = "Frances McDormand",
                       .rate = "Good",
                       .trama = "Snow.",
                       .cover = cover(5),
                       .id = "CD06"});
    // Has no kind, actors or rating, so a filter with empty text has something to find.
    catalogue.addFilm({.title = "GHOST", .trama = "", .cover = cover(6), .id = "CD07"});
}

inline const QStringList allBrowseTitles{"ALIEN",      "BLADE RUNNER", "CASABLANCA", "DUNE",
                                         "ERASERHEAD", "FARGO",        "GHOST"};
