#pragma once
// The program's side of the film-reading helper (kovalt-probe, tools/probe): FFmpeg's header read of
// each film that is no AVI runs in that confined process, started at the first such film and kept for
// the session. A helper that crashes, is killed by one of its limits or does not answer in time costs
// that one file: the file gets AviError(FilmUnreadable) with the reason, and the next file is read by
// a new helper. Safe to use from several threads (one file at a time per client).

#include "entry/AviInspection.h"
#include "entry/ffmpeg/MediaProbeAbi.h"

#include <QByteArray>
#include <QString>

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

    // Whether the running helper's system call filter is in place; false before the first film.
    bool filtered() const;
    // The running helper's process id, -1 when none runs (for the tests).
    pid_t helperPid() const;

    static QString defaultHelper();

private:
    void start(AviLanguage language);
    [[noreturn]] void failed(const QString& englishReason, const QString& italianReason, AviLanguage language);

    const QString m_helper;
    mutable std::mutex m_mutex;
    std::unique_ptr<HelperProcess> m_process;
    bool m_filtered = false;
};

// The client the title entry and kovalt-inspect share: one helper for the program's life, started at
// the first film that needs it.
ProbeClient& sharedProbeClient();
