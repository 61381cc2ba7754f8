#pragma once
// Runs one whole-folder scan on a worker thread and hands what it finds to the window's thread in
// batches. The scan's callbacks only append to an inbox under a lock and, when the inbox was empty,
// queue one drain to this object's thread; so however fast films are found, the window's thread is
// woken once per batch, never blocked, and never waits for the scan. Stopping cancels the scan and
// waits for the worker to end; whatever the worker left in the inbox is then dropped.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

#include "scan/DiscScan.h"

class QThread;

class ScanRunner : public QObject {
    Q_OBJECT
public:
    explicit ScanRunner(QObject* parent = nullptr);
    ~ScanRunner() override; // stops a running scan first

    // Starts a scan of `roots`; a scan still running is stopped first.
    void start(const QStringList& roots, const QString& discId, AviLanguage language);
    // Asks the running scan to stop soon; what it finds until then still arrives, then `finished`.
    void cancel();
    // Cancels and waits for the worker; nothing more arrives from this scan, `finished` included.
    void stop();
    bool isRunning() const { return m_running; }

    struct Outcome {
        bool cancelled = false;
        qint64 filesSeen = 0;
        QString error; // the scan could not run (its covers folder cannot be made)
        QString errorDetail; // the system's reason, when the error has one
    };

signals:
    void filmsFound(const QList<scan::FoundFilm>& films);
    void leftOutFound(const QList<scan::LeftOutFile>& files);
    void notesFound(const QStringList& notes);
    void progressed(const scan::ScanProgress& progress);
    void finished(const ScanRunner::Outcome& outcome);

private:
    struct Inbox; // shared by the worker's callbacks and the drain
    void drain(quint64 generation);
    void joinWorker();

    std::shared_ptr<Inbox> m_inbox;
    std::unique_ptr<QThread> m_thread;
    std::shared_ptr<std::atomic_bool> m_cancel;
    quint64 m_generation = 0; // the scan whose batches are taken; bumped by stop()
    bool m_running = false;
};
