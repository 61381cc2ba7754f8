// The worker thread of the "Catalogue a disc" window and the inbox between it and the window.
#include "scanwindow/ScanRunner.h"

#include <QMutex>
#include <QThread>

#include <exception>
#include <functional>
#include <optional>

#include "platform/Error.h"

struct ScanRunner::Inbox {
    QMutex lock;
    QList<scan::FoundFilm> films;
    QList<scan::LeftOutFile> leftOut;
    QStringList notes;
    scan::ScanProgress progress;
    bool progressed = false;
    bool done = false;
    Outcome outcome;
    bool drainQueued = false;
};

ScanRunner::ScanRunner(QObject* parent) : QObject(parent) {}

ScanRunner::~ScanRunner() {
    stop();
}

void ScanRunner::start(const QStringList& roots, const QString& discId, AviLanguage language) {
    stop();
    const quint64 generation = ++m_generation;
    auto inbox = std::make_shared<Inbox>();
    auto cancel = std::make_shared<std::atomic_bool>(false);
    m_inbox = inbox;
    m_cancel = cancel;
    m_running = true;

    // Called on the worker: `post` adds to the inbox and wakes the window's thread once per batch.
    // The drain is queued to this object, so it is dropped if this object goes first (it cannot
    // while the worker runs: the destructor waits for it).
    auto post = [this, inbox, generation](const std::function<void(Inbox&)>& add) {
        QMutexLocker locked(&inbox->lock);
        add(*inbox);
        if (inbox->drainQueued)
            return;
        inbox->drainQueued = true;
        QMetaObject::invokeMethod(this, [this, generation] { drain(generation); }, Qt::QueuedConnection);
    };

    scan::ScanOptions options;
    options.roots = roots;
    options.discId = discId;
    options.language = language;
    options.cancel = cancel.get();
    options.onFilm = [post](const scan::FoundFilm& film) { post([&](Inbox& in) { in.films << film; }); };
    options.onLeftOut = [post](const scan::LeftOutFile& file) { post([&](Inbox& in) { in.leftOut << file; }); };
    options.onNote = [post](const QString& note) { post([&](Inbox& in) { in.notes << note; }); };
    options.onProgress = [post](const scan::ScanProgress& progress) {
        post([&](Inbox& in) {
            in.progress = progress;
            in.progressed = true;
        });
    };
    m_thread.reset(QThread::create([options, post, cancel] {
        Outcome outcome;
        try {
            const scan::ScanResult result = scan::scanFolders(options);
            outcome.cancelled = result.cancelled;
            outcome.filesSeen = result.filesSeen;
        } catch (const KovaltError& error) {
            outcome.error = error.message();
            outcome.errorDetail = error.detail();
        } catch (const std::exception& error) {
            outcome.error = QString::fromLocal8Bit(error.what());
        }
        // A scan stopped between two checks of the flag still counts as cancelled.
        outcome.cancelled = outcome.cancelled || cancel->load();
        post([&](Inbox& in) {
            in.outcome = outcome;
            in.done = true;
        });
    }));
    m_thread->setObjectName(QStringLiteral("disc scan"));
    m_thread->start(QThread::LowPriority);
}

void ScanRunner::cancel() {
    if (m_cancel)
        m_cancel->store(true);
}

void ScanRunner::stop() {
    cancel();
    joinWorker();
    ++m_generation; // drains already queued for the stopped scan find nothing to take
    m_inbox.reset();
    m_cancel.reset();
    m_running = false;
}

void ScanRunner::joinWorker() {
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread.reset();
}

void ScanRunner::drain(quint64 generation) {
    if (generation != m_generation || !m_inbox)
        return;
    QList<scan::FoundFilm> films;
    QList<scan::LeftOutFile> leftOut;
    QStringList notes;
    std::optional<scan::ScanProgress> progress;
    bool done = false;
    Outcome outcome;
    {
        QMutexLocker locked(&m_inbox->lock);
        films.swap(m_inbox->films);
        leftOut.swap(m_inbox->leftOut);
        notes.swap(m_inbox->notes);
        if (m_inbox->progressed)
            progress = m_inbox->progress;
        m_inbox->progressed = false;
        done = m_inbox->done;
        outcome = m_inbox->outcome;
        m_inbox->drainQueued = false;
    }
    // A receiver may stop the scan from a slot: each step checks that this scan is still the one.
    const auto current = [this, generation] { return generation == m_generation; };
    if (!films.isEmpty())
        emit filmsFound(films);
    if (current() && !leftOut.isEmpty())
        emit leftOutFound(leftOut);
    if (current() && !notes.isEmpty())
        emit notesFound(notes);
    if (current() && progress)
        emit progressed(*progress);
    if (!current() || !done)
        return;
    joinWorker(); // it has posted its last words: it is ending
    m_inbox.reset();
    m_cancel.reset();
    m_running = false;
    emit finished(outcome);
}
