#pragma once
// The films of a scan read side by side: a few threads, each with its own film-reading helper
// (ProbeClient), complete the films the walk planned, while the scanning thread walks on. Finished
// films are handed back on the scanning thread, in the order they were planned, so a scan reports
// exactly what a one-thread scan would, in the same order. Few films wait at any time: submit() holds
// the walk while the readers are that far behind, so memory does not grow with the tree.

#include <QList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "scan/FolderFilms.h"

namespace scan {

class FilmPool {
public:
    // `deliver` runs on the thread that calls submit() and finish(), in planning order.
    FilmPool(int readers, const FolderContext& context, std::function<void(FoundFilm&&)> deliver);
    ~FilmPool(); // stops the readers; films not yet delivered are dropped
    FilmPool(const FilmPool&) = delete;
    FilmPool& operator=(const FilmPool&) = delete;

    void submit(FilmJob&& job);
    // Waits for every film submitted and delivers them. Once the scan's cancel flag is set, films
    // not yet begun are dropped and the ones being read are awaited.
    void finish();

    // How many readers a scan uses: a few, never more than the processors free to it.
    static int defaultReaders();

private:
    void read();
    void deliverReady(std::unique_lock<std::mutex>& lock);
    bool cancelled() const;

    const FolderContext m_context;
    const std::function<void(FoundFilm&&)> m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_work;  // a job is waiting, or the pool stops
    std::condition_variable m_done;  // a film is finished
    std::deque<std::pair<quint64, FilmJob>> m_waiting;
    std::map<quint64, FoundFilm> m_finished;
    quint64 m_nextPlanned = 0;
    quint64 m_nextDelivered = 0;
    int m_reading = 0;
    bool m_stop = false;
    std::vector<std::thread> m_readers;
};

} // namespace scan
