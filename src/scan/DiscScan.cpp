// The scan itself: the walk, each folder's films, the notes and the progress.
#include "scan/DiscScan.h"

#include <QElapsedTimer>

#include "scan/FilmPool.h"
#include "scan/FilmTitle.h"
#include "scan/FolderFilms.h"
#include "scan/FolderWalk.h"
#include "scan/ScanTexts.h"
#include "store/CatalogueTables.h"

namespace scan {

// Walks the roots on the calling thread, plans each folder's films and hands them to a pool of
// reader threads. The pool gives finished films back on this same thread, inside submit() and
// finish(), so `result` and `progress` need no lock. `covers` and `paths` are reached by pointer
// from the readers, so they must stay declared before the pool, whose destructor joins those
// threads first.
ScanResult scanFolders(const ScanOptions& options) {
    const CoverStore covers(options.coversFolder, options.writeAttachedCovers);
    covers.prepare();
    ReadablePaths paths;
    FolderContext context;
    context.discId = asStored(options.discId.trimmed(), store::field::Id, true);
    context.language = options.language;
    context.covers = &covers;
    context.paths = &paths;
    context.cancel = options.cancel;

    ScanResult result;
    ScanProgress progress;
    // At most every 50 ms, and once at the end: a window is told often enough to move its bar, and
    // never once per entry of a folder of thousands.
    QElapsedTimer sinceReport;
    const auto report = [&](bool always = false) {
        // The timer is invalid until its first start, so the first call reports at once; after
        // that, a call 30 ms after the last report is dropped and one at 50 ms goes out.
        if (!always && sinceReport.isValid() && sinceReport.elapsed() < 50)
            return;
        sinceReport.start();
        progress.filesSeen = result.filesSeen;
        if (options.onProgress)
            options.onProgress(progress);
    };
    const auto note = [&](const QString& text) {
        result.notes << text;
        if (options.onNote)
            options.onNote(text);
    };
    WalkEvents events;
    events.unreadable = [&](const QString& path, const QString& reason) {
        note(texts::unreadableFolder(path, reason, options.language));
    };
    events.loop = [&](const QString& path, const QString& readBy) {
        note(texts::folderSeenBefore(path, readBy, options.language));
    };
    events.entries = [&](qint64 seen) {
        result.filesSeen = seen;
        report();
    };
    FilmPool pool(FilmPool::defaultReaders(), context, [&](FoundFilm&& film) {
        ++progress.filmsRead;
        if (options.onFilm)
            options.onFilm(film);
        // Moved only after onFilm has had its look, since the move may leave `film` empty.
        result.films.append(std::move(film));
        report();
    });
    events.folder = [&](const FolderListing& listing) {
        if (cancelled(options.cancel))
            return;
        progress.folder = listing.path.shown;
        report();
        FolderPlan plan = planFolder(listing, context);
        result.otherFiles += plan.otherFiles;
        for (const LeftOutFile& file : std::as_const(plan.leftOut)) {
            ++progress.filmsRead;
            if (options.onLeftOut)
                options.onLeftOut(file);
            result.leftOut.append(file);
        }
        // submit() can wait for the readers and deliver earlier films, so onFilm may run in the
        // middle of this loop.
        for (FilmJob& job : plan.films)
            pool.submit(std::move(job));
    };
    const bool walked = walkFolders(options.roots, options.cancel, events);
    pool.finish();
    // The flag is read again after finish(), as it may be set once the walk has already ended.
    result.cancelled = !walked || cancelled(options.cancel);
    report(true);
    return result;
}

} // namespace scan
