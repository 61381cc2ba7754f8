#pragma once
// Covers a scan wrote for films that may go in. A picture is written whole into the covers folder
// under a hidden staging name (".<cover name>.<pid>.<n>.staged") and moved to its own name only
// after the transaction that stores the film's record has committed: a kill at any moment leaves
// either the films with their covers, or a staged file that the next scan and `kovalt-admin check`
// settle (put in place when a record names its cover, removed otherwise). A cover is never removed
// because no record names it: a backup being restored may name it.

#include <QString>

namespace scan {

class StagedCover {
public:
    StagedCover(QString stagedPath, QString coverPath);
    ~StagedCover(); // a staged file never placed goes with its film (not inserted, window closed)
    StagedCover(const StagedCover&) = delete;
    StagedCover& operator=(const StagedCover&) = delete;

    const QString& coverPath() const { return m_cover; }
    // The picture moved to its name, never replacing another file there (the same picture already
    // there is kept). Call after the record naming it has committed. False when it could not be.
    bool place();

private:
    QString m_staged;
    QString m_cover;
    bool m_settled = false;
};

// The staging name of `coverName` (a file name) for this process's `n`-th picture.
QString stagedName(const QString& coverName, int n);

// What killed scans left in `folder`: half-written pictures (".cover.<pid>.<n>.partial") are removed;
// staged covers are put in place when the catalogue (alias KOVALT) has a record naming them, and
// removed otherwise. Files of running processes stay. A catalogue that cannot be read leaves the
// staged covers for a later run. Returns how many files were put in place and removed.
struct SettledCovers {
    int placed = 0;
    int removed = 0;
};
SettledCovers settleAbandonedCovers(const QString& folder);

} // namespace scan
