#pragma once
// The NFO file media-centre tools leave beside a film: Kodi's <movie> XML. Read at most 1 MiB, in
// UTF-8 or (when it is not valid UTF-8, or says so) Latin-1; entity declarations are never expanded:
// only the five predefined entities and character references are, any other reference is dropped.
// A document that breaks off or is malformed still gives what was read before the fault.

#include <QByteArray>
#include <QString>

namespace scan {

struct NfoFacts {
    QString title;   // <title>
    QString kind;    // the first <genre>
    QString actor;   // the first <actor><name>
    QString plot;    // <plot>, else <outline>
    bool saw = false; // <playcount> above 0, or <watched> true
    // What went wrong, for the film's notes:
    bool cut = false;          // longer than kNfoReadLimit: only its start was read
    bool entitiesDropped = false; // it declared or used entities beyond the predefined ones
    QString fault;             // empty, or why it is not (wholly) a readable <movie> document
    // What a document that is no XML at all holds instead (fault is then set too): a link to the
    // film's page only, or other text (a release group's notes and art).
    enum class Form { Xml, OnlyLink, NotFilm };
    Form form = Form::Xml;
};

inline constexpr qint64 kNfoReadLimit = 1 << 20;

// Reads the NFO at `path` (raw bytes of a file system path; never a FIFO or device: it is opened
// without blocking and refused unless a regular file). `fault` says why when it cannot be read.
NfoFacts readNfo(const QByteArray& path);

// The same on a document already in memory (at most kNfoReadLimit bytes are looked at). The fuzz
// target drives it.
NfoFacts parseNfo(const QByteArray& bytes);

} // namespace scan
