#pragma once
// The program's side of the film-reading helper (kovalt-probe, tools/probe): FFmpeg's header read of
// each film that is no AVI runs in that confined process, started at the first such film and kept for
// the session. A helper that crashes, is killed by one of its limits or does not answer in time costs
// that one file: the file gets AviError(FilmUnreadable) with the reason, and the next file is read by
// a new helper. Safe to use from several threads (one file at a time per client).
//
// A caller that knows which films it will ask for next says so (expect()): the client then keeps a
// few of them on their way to the helper, so the helper reads the next film while the program works
// on the last, and neither side waits for the other between two files. Answers come in the order of
// the requests; a helper that fails costs the file it was on, and the files sent after it go to its
// successor.

#include "entry/AviInspection.h"
#include "entry/ffmpeg/MediaProbeAbi.h"

#include <QByteArray>
#include <QString>

#include <QList>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/types.h>

class HelperProcess;

class ProbeClient {
public:
    // `helper`: the helper's executable; by default kovalt-probe beside the running program.
    explicit ProbeClient(QString helper = defaultHelper());
    ~ProbeClient();
    ProbeClient(const ProbeClient&) = delete;
    ProbeClient& operator=(const ProbeClient&) = delete;

    // The facts the helper's header read of `path` (the file name's bytes) found, status included.
    // Throws AviError: FilmUnreadable when the helper failed on this file, FilmModuleMissing (a read
    // error) when no helper can be started.
    KovaltMediaFacts probe(const QByteArray& path, const KovaltMediaLimits& limits, AviLanguage language);

    // The films probe() will be asked for next, in that order (after any expected before). A film
    // asked for out of that order is read all the same; the expected ones before it are dropped.
    void expect(const QList<QByteArray>& paths, const KovaltMediaLimits& limits);

    // Whether the running helper's system call filter is in place; false before the first film.
    bool filtered() const;
    // The running helper's process id, -1 when none runs (for the tests).
    pid_t helperPid() const;

    static QString defaultHelper();

private:
    struct Request {
        Request(QByteArray asked, const KovaltMediaLimits& under) : path(std::move(asked)), limits(under) {}
        QByteArray path;
        KovaltMediaLimits limits;
        uint32_t sequence = 0;
        bool sent = false;
        // When the helper began on it, as far as the program can tell: its answer is due by then
        // and the wait limit.
        std::chrono::steady_clock::time_point begun;
    };

    void start(AviLanguage language);
    void keepBusy(AviLanguage language);
    void placeFirst(const QByteArray& path, const KovaltMediaLimits& limits);
    void loseHelper();
    [[noreturn]] void failed(const QString& englishReason, const QString& italianReason, AviLanguage language);

    const QString m_helper;
    mutable std::mutex m_mutex;
    std::unique_ptr<HelperProcess> m_process;
    bool m_filtered = false;
    std::deque<Request> m_queue; // the film asked for first, then those expected; sent ones lead
    uint32_t m_sequence = 0;
};

// The client the title entry and kovalt-inspect share: one helper for the program's life, started at
// the first film that needs it.
ProbeClient& sharedProbeClient();
