// Staged covers: placed after the commit, settled after a kill (see StagedCovers.h).
#include "scan/StagedCovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <unistd.h>

#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/db/ScratchFiles.h"
#include "store/CatalogueTables.h"

namespace scan {

namespace {

// Gives staged pictures their final names and clears up what ended processes left in a covers
// folder. The process id and serial number in a file's name tell whose it is: stagedName writes
// them and ownerOf reads them back, so the two must agree on the layout. settleAbandonedCovers
// deals with partial pictures first, then asks the catalogue once about all the abandoned staged
// covers and places or removes each.
const QLatin1String kStaged(".staged");
const QLatin1String kPartialPrefix(".cover.");
const QLatin1String kPartial(".partial");

bool sameBytes(const QString& a, const QString& b) {
    QFile first(a), second(b);
    // A file that cannot be opened counts as different, and unequal sizes settle the matter before
    // any content is read.
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    return first.readAll() == second.readAll();
}

// The pid in "<...>.<pid>.<n><suffix>", 0 when the name has none.
qint64 ownerOf(const QString& name, QLatin1String suffix, QString* before = nullptr) {
    // Read from the end because a cover's name may hold dots itself: "Heat.jpg.4321.2.staged"
    // gives serial 2, pid 4321 and "Heat.jpg" as what stands before.
    QStringList pieces = name.chopped(suffix.size()).split(u'.');
    if (pieces.size() < 3)
        return 0;
    bool pidOk = false, nOk = false;
    const int serial = pieces.takeLast().toInt(&nOk);
    const qint64 pid = pieces.takeLast().toLongLong(&pidOk);
    if (!pidOk || !nOk || pid <= 0 || serial <= 0)
        return 0;
    if (before)
        *before = pieces.join(u'.');
    return pid;
}

// The covers records name among `paths`; throws the engine's error when the catalogue cannot be read.
QSet<QString> namedByRecords(const QStringList& paths) {
    // The list must not be empty, or the query would end in "IN ()". Quotes are doubled so that an
    // apostrophe in a path does not close the SQL literal.
    QStringList quoted;
    for (QString path : paths)
        quoted << u'\'' + path.replace(u'\'', QStringLiteral("''")) + u'\'';
    db::Query query;
    query.setSql({QStringLiteral("SELECT Cover FROM \":%1:%2\" WHERE Cover IN (%3)")
                      .arg(store::kAlias, store::kCatalogueFile, quoted.join(u','))});
    query.open();
    QSet<QString> named;
    for (; !query.eof(); query.next())
        named.insert(query.value(store::field::Cover).toString());
    return named;
}

} // namespace

StagedCover::StagedCover(QString stagedPath, QString coverPath)
    : m_staged(std::move(stagedPath)), m_cover(std::move(coverPath)) {}

StagedCover::~StagedCover() {
    if (!m_settled)
        QFile::remove(m_staged);
}

bool StagedCover::place() {
    if (m_settled)
        return true;
    const QByteArray staged = QFile::encodeName(m_staged);
    // link() never replaces a file: a picture another scan put there meanwhile stays.
    const bool linked = ::link(staged.constData(), QFile::encodeName(m_cover).constData()) == 0;
    // errno is read before the unlink below, which could overwrite it. A different picture already
    // under that name gives false.
    const bool placed = linked || (errno == EEXIST && sameBytes(m_staged, m_cover));
    ::unlink(staged.constData());
    m_settled = true;
    return placed;
}

QString stagedName(const QString& coverName, int n) {
    // Picture 2 of process 4321 for "Heat.jpg" becomes ".Heat.jpg.4321.2.staged". Count n from 1,
    // since ownerOf rejects a serial of 0.
    return QStringLiteral(".%1.%2.%3%4").arg(coverName).arg(QCoreApplication::applicationPid()).arg(n).arg(kStaged);
}

SettledCovers settleAbandonedCovers(const QString& folder) {
    SettledCovers settled;
    const QDir dir(folder);
    if (!dir.exists())
        return settled;
    // Hidden is needed because these names start with a dot, and QDir would otherwise skip them.
    const QStringList partials =
        dir.entryList({kPartialPrefix + QStringLiteral("*") + kPartial}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : partials) {
        const qint64 pid = ownerOf(name, kPartial);
        if (pid > 0 && !db::scratch::stillRunning(pid) && QFile::remove(dir.filePath(name)))
            ++settled.removed;
    }
    // The two lists run in parallel: the same index holds a staged file's name and the full path
    // of its cover.
    QStringList stagedFiles, covers;
    for (const QString& name : dir.entryList({QStringLiteral(".*") + kStaged}, QDir::Files | QDir::Hidden | QDir::System)) {
        QString cover;
        // The leading dot is dropped first, or it would end up in the cover's name.
        const qint64 pid = ownerOf(name.mid(1), kStaged, &cover);
        if (pid > 0 && !cover.isEmpty() && !db::scratch::stillRunning(pid)) {
            stagedFiles << name;
            covers << dir.filePath(cover);
        }
    }
    if (stagedFiles.isEmpty())
        return settled;
    QSet<QString> named;
    try {
        named = namedByRecords(covers);
    } catch (const KovaltError&) {
        return settled; // the catalogue busy or missing: settled by a later run
    }
    for (qsizetype i = 0; i < stagedFiles.size(); ++i) {
        // The match is on the exact string, so the folder must be spelled here as it is in the
        // records.
        if (named.contains(covers[i])) {
            StagedCover(dir.filePath(stagedFiles[i]), covers[i]).place();
            ++settled.placed;
        } else if (QFile::remove(dir.filePath(stagedFiles[i]))) {
            ++settled.removed;
        }
    }
    return settled;
}

} // namespace scan
