// The readers of a scan and the hand-back of their films in order.
#include "scan/FilmPool.h"

#include <algorithm>
#include <exception>

#include "entry/FilmInspection.h"
#include "entry/ProbeClient.h"
#include "platform/ProcessorsFree.h"
#include "scan/FolderWalk.h"

namespace scan {

namespace {

// Films planned but not yet delivered, per reader, before submit() waits.
constexpr int kAheadPerReader = 8;
// Most films a reader takes at once: their files go to its helper together, so the helper reads the
// next film while the reader finds this one's cover.
constexpr size_t kTakenAtOnce = 4;

// The files of these films that the reader's helper will be asked for, in the order it is asked.
QStringList helperFiles(const std::vector<std::pair<quint64, FilmJob>>& jobs) {
    QStringList files;
    for (const auto& [number, job] : jobs) {
        if (!job.film.readable)
            continue;
        for (const DiskName& file : job.files)
            if (shownLeadsBack(file)) // others are read through a link made later
                files << file.shown;
    }
    return files;
}

} // namespace

int FilmPool::defaultReaders() {
    // Each reader keeps a helper busy: more readers than processors free only queue behind each other
    // and behind the machine's other work.
    return std::clamp(platform::processorsFree(), 1, 3);
}

FilmPool::FilmPool(int readers, const FolderContext& context, std::function<void(FoundFilm&&)> deliver)
    : m_context(context), m_deliver(std::move(deliver)) {
    for (int i = 0; i < std::max(1, readers); ++i)
        m_readers.emplace_back([this] { read(); });
}

FilmPool::~FilmPool() {
    {
        const std::lock_guard<std::mutex> locked(m_mutex);
        m_stop = true;
        m_waiting.clear();
    }
    m_work.notify_all();
    for (std::thread& reader : m_readers)
        reader.join();
}

bool FilmPool::cancelled() const {
    return scan::cancelled(m_context.cancel);
}

void FilmPool::read() {
    // Each reader its own helper, and a helper that fails costs only this reader's film.
    ProbeClient client;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
        if (m_stop)
            return;
        // A share of the films waiting, so the other readers are not left idle.
        const size_t share = std::clamp<size_t>(m_waiting.size() / m_readers.size(), 1, kTakenAtOnce);
        std::vector<std::pair<quint64, FilmJob>> taken;
        while (taken.size() < share && !m_waiting.empty()) {
            taken.push_back(std::move(m_waiting.front()));
            m_waiting.pop_front();
        }
        m_reading += int(taken.size());
        lock.unlock();
        expectFilms(helperFiles(taken), client);
        for (auto& [number, job] : taken) {
            if (!cancelled()) {
                try {
                    completeFilm(job, m_context, client);
                } catch (const std::exception& error) {
                    // Nothing of this film's own should get here (its reads report their faults as
                    // notes); whatever does costs this film alone.
                    job.film.readable = false;
                    job.film.notes << QString::fromLocal8Bit(error.what());
                }
            }
            lock.lock();
            --m_reading;
            m_finished.emplace(number, std::move(job.film));
            m_done.notify_all();
            lock.unlock();
        }
        lock.lock();
    }
}

void FilmPool::deliverReady(std::unique_lock<std::mutex>& lock) {
    for (auto next = m_finished.find(m_nextDelivered); next != m_finished.end();
         next = m_finished.find(m_nextDelivered)) {
        FoundFilm film = std::move(next->second);
        m_finished.erase(next);
        ++m_nextDelivered;
        if (cancelled())
            continue; // read after the stop was asked: not reported, as a one-thread scan would not
        lock.unlock();
        m_deliver(std::move(film));
        lock.lock();
    }
}

void FilmPool::submit(FilmJob&& job) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting.emplace_back(m_nextPlanned++, std::move(job));
    m_work.notify_one();
    deliverReady(lock);
    const quint64 ahead = quint64(kAheadPerReader) * m_readers.size();
    while (m_nextPlanned - m_nextDelivered > ahead) {
        m_done.wait(lock);
        deliverReady(lock);
    }
}

void FilmPool::finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (cancelled()) {
            // Films not begun are not read; those being read are awaited, then all are dropped.
            m_nextPlanned -= m_waiting.size();
            m_waiting.clear();
            m_done.wait(lock, [this] { return m_reading == 0; });
            m_finished.clear();
            return;
        }
        deliverReady(lock);
        if (m_nextDelivered == m_nextPlanned)
            return;
        m_done.wait(lock);
    }
}

} // namespace scan
