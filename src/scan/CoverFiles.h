#pragma once
// A film's cover: a JPEG beside it, used where it stands, or a picture the film carries, written as
// a JPEG into the covers folder under a name no other film's picture has.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

#include "entry/AviInspection.h" // AviLanguage
#include "scan/FolderWalk.h"
#include "scan/StagedCovers.h"

namespace scan {

// The JPEG beside a film, looked up in its folder's files (keyed by lower-case name):
// "<name>-poster.jpg", "<name>.jpg" for each of `filmNames` (files without extension), then, when
// `onlyFilmInFolder`, "poster.jpg", "folder.jpg", "cover.jpg"; ".jpeg" too; any letter case. A file
// so named that is no JPEG is skipped with a note. nullopt-like empty `raw` when there is none.
DiskName coverBeside(const QHash<QString, DiskName>& folderFiles, const QStringList& filmNames,
                     bool onlyFilmInFolder, AviLanguage language, QStringList& notes);

// The PNG beside a film under the same names as coverBeside looks for (".png"), for a film that has
// no JPEG beside it; empty `raw` when there is none.
DiskName pngCoverBeside(const QHash<QString, DiskName>& folderFiles, const QStringList& filmNames,
                        bool onlyFilmInFolder);

// The PNG at `png` converted to the JPEG the Cover field must name, to be stored in the covers folder
// as a picture a film carries is; empty with a note when it is too large or no picture.
QByteArray pngCoverAsJpeg(const DiskName& png, AviLanguage language, QStringList& notes);

// True when the first bytes of the file at `raw` are a JPEG's (opened without blocking, regular
// files only).
bool looksLikeJpeg(const QByteArray& raw);

// A picture stored for a film: the path its record names, and the staged file that takes that name
// once the record is in (none when the picture was stored already, or nothing is written).
struct StoredCover {
    QString path;
    std::shared_ptr<StagedCover> staged;
};

// The covers folder of one scan. Pictures are named after the film's title and a digest of the
// picture, so a film scanned again finds its own picture instead of adding a copy, and a picture
// never replaces another: a name taken by other bytes moves on to "-2", "-3"... A new picture is
// written whole and staged (StagedCovers.h): it takes its name only after its film's insert.
class CoverStore {
public:
    // `write` false: paths are worked out exactly as they would be, and nothing is written.
    CoverStore(QString folder, bool write);
    // Makes the folder and settles what killed scans left in it (when writing); throws KovaltError
    // when it cannot be made.
    void prepare() const;
    // Stages `jpeg` for the film titled `title`; throws KovaltError with the system's reason when it
    // cannot be written.
    StoredCover store(const QByteArray& jpeg, const QString& title) const;

    // $XDG_DATA_HOME/kovalt/covers (or ~/.local/share/kovalt/covers).
    static QString defaultFolder();

private:
    QString m_folder;
    bool m_write;
};

// `bytes` (a JPEG or PNG picture, as `format` says) as JPEG bytes; empty with `why` set when it is
// neither, cannot be read, or claims more pixels than any picture the program shows.
QByteArray asJpeg(const QByteArray& bytes, const QString& format, QString& why);

} // namespace scan
