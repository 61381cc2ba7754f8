#pragma once
// Every text the scan shows a user, in English and Italian: the reasons a file is left out and the
// notes about films and folders. One place, so the window and kovalt-admin scan say the same thing.

#include <QString>

#include "entry/AviInspection.h" // AviLanguage
#include "scan/FoundFilm.h"

namespace scan::texts {

QString leftOutWhy(LeftOutReason reason, AviLanguage language);

// General notes.
QString unreadableFolder(const QString& path, const QString& reason, AviLanguage language);
QString folderSeenBefore(const QString& path, const QString& readBy, AviLanguage language);

// Notes of one film.
QString missingParts(const QList<int>& numbers, AviLanguage language);      // "part 2 missing"
QString repeatedPart(int number, AviLanguage language);                      // two files are part N
QString nameNotUtf8(const QString& name, AviLanguage language);                 // read as Latin-1
QString cannotOpen(const QString& path, AviLanguage language);               // an unreadable film file
QString partRefused(const QString& path, const QString& why, AviLanguage language);
QString nfoUnreadable(const QString& nfoName, const QString& why, AviLanguage language);
QString nfoOnlyLink(const QString& nfoName, AviLanguage language);
QString nfoNotFilm(const QString& nfoName, AviLanguage language);
QString nfoCut(const QString& nfoName, AviLanguage language);
QString nfoEntities(const QString& nfoName, AviLanguage language);
QString coverNotJpeg(const QString& name, AviLanguage language);
QString coverNotPicture(const QString& name, AviLanguage language); // a .png that no picture reads from
QString attachedCoverTooLarge(qint64 bytes, AviLanguage language);
QString attachedCoverUnusable(const QString& why, AviLanguage language);

// Why one copy of a title is kept over the others.
enum class CopyReason { Nfo, Pixels, Cover, Larger, First };
QString otherCopyKept(const QString& keptPath, CopyReason reason, AviLanguage language);

// Statuses and refusals.
QString alreadyInCatalogue(AviLanguage language);
QString repeatedInScan(AviLanguage language);
// A film in the catalogue whose record there lacks `fields` (Kind, Actors, Trama, Cover) it has.
QString canBeCompleted(const QStringList& fields, AviLanguage language);
QString noTitle(AviLanguage language);
// Why `film` cannot go in as it stands (unreadable, in the catalogue, repeated, untitled); empty when
// it can.
QString notInsertedWhy(const FoundFilm& film, AviLanguage language);
QString fieldRefused(const QString& why, AviLanguage language);

} // namespace scan::texts
