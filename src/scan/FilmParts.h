#pragma once
// A film's technical fields read from its parts through the title entry's own inspection
// (entry/FilmInspection.h), summed exactly as the title entry sums the parts of one film.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

#include "entry/AviInspection.h"
#include "scan/FolderWalk.h"
#include "store/NewRecord.h"

class ProbeClient;

namespace scan {

// Paths the inspection can open for every file name. The inspection takes a path as text, and a
// name that is not valid UTF-8 has no text that leads back to its bytes: such a file is reached
// through a link with a plain name (and its own extension, which picks the reader) in a temporary
// folder that lives as long as this object.
class ReadablePaths {
public:
    QString pathOf(const DiskName& file); // safe from several threads

private:
    std::mutex m_mutex;
    std::unique_ptr<QTemporaryDir> m_links;
    int m_count = 0;
};

struct PartsRead {
    bool readable = false;
    QStringList notes;
    // Parts that each read but do not make one film (other kinds of file, codecs, frame sizes): the
    // inspection's own words for it; empty for a part that could not be read.
    QString mismatch;
};

// Inspects `files` in order as the parts of one film and writes the technical fields into `record`
// as the title entry's boxes would hold them. A part that cannot be opened or does not belong with
// the ones before it is a note, and the film is not readable. Films that are no AVI are read by
// `client`'s helper.
PartsRead readParts(const QList<DiskName>& files, AviLanguage language, ReadablePaths& paths,
                    ProbeClient& client, store::NewRecord& record);

} // namespace scan
