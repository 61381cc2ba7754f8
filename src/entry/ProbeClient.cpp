// Talking to the film-reading helper: the protocol of ProbeProtocol.h, the per-file wall-clock
// limit, and a helper's failure in the user's words.
#include "entry/ProbeClient.h"

#include "entry/HelperProcess.h"
#include "entry/MediaModule.h"
#include "entry/ProbeProtocol.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <system_error>

namespace {

using Clock = std::chrono::steady_clock;

// How long a helper may take to start and confine itself (a loaded machine, a sanitizer build).
constexpr std::chrono::seconds startLimit{10};

// Requests on their way to one helper at once. Enough that on a busy processor the helper reads
// film after film while the program waits its turn, and the program then takes the answers already
// there without sleeping; few enough that the files sent again after a helper fails, or dropped when
// a caller asks out of turn, cost little. A request is at most a path's length (4 KiB), well within
// what the socket holds.
constexpr size_t inFlight = 16;

bool sameLimits(const KovaltMediaLimits& a, const KovaltMediaLimits& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Why no helper is ever asked for `path` (the system's error for such a name), 0 when one may be.
int unsendable(const QByteArray& path) {
    if (path.isEmpty() || path.contains('\0'))
        return ENOENT;
    return quint64(path.size()) > probe::maxPathLength ? ENAMETOOLONG : 0;
}

[[noreturn]] void helperMissing(AviLanguage language, const QString& english, const QString& italian) {
    throw AviError(AviError::Kind::FilmModuleMissing, inLanguage(language, english, italian));
}

// A helper's answer comes from a process that read a hostile file: its texts are ended and its
// status checked before the program looks at them.
bool sane(KovaltMediaFacts& facts) {
    facts.detail[sizeof facts.detail - 1] = 0;
    facts.container[sizeof facts.container - 1] = 0;
    facts.videoCodec[sizeof facts.videoCodec - 1] = 0;
    facts.audioCodec[sizeof facts.audioCodec - 1] = 0;
    return facts.status >= KOVALT_MEDIA_OK && facts.status <= KOVALT_MEDIA_INCOMPLETE;
}

KovaltMediaFacts cannotOpen(int error) {
    KovaltMediaFacts facts{};
    facts.status = KOVALT_MEDIA_CANNOT_OPEN;
    facts.detailCode = KOVALT_DETAIL_SYSTEM;
    facts.durationMicros = -1;
    std::snprintf(facts.detail, sizeof facts.detail, "%s", std::strerror(error));
    return facts;
}

} // namespace

ProbeClient::ProbeClient(QString helper) : m_helper(std::move(helper)) {}

ProbeClient::~ProbeClient() = default;

QString ProbeClient::defaultHelper() {
    return media::programFolder() + QStringLiteral("/kovalt-probe");
}

bool ProbeClient::filtered() const {
    const std::lock_guard lock(m_mutex);
    return m_process && m_filtered;
}

pid_t ProbeClient::helperPid() const {
    const std::lock_guard lock(m_mutex);
    return m_process ? m_process->pid() : -1;
}

void ProbeClient::start(AviLanguage language) {
    const QFileInfo helper(m_helper);
    if (!helper.isFile() || !helper.isExecutable())
        helperMissing(language, QStringLiteral("The film-reading helper kovalt-probe is missing beside the program"),
                      QStringLiteral("Manca accanto al programma kovalt-probe, che legge i file dei film"));
    try {
        m_process = std::make_unique<HelperProcess>(QFile::encodeName(m_helper));
    } catch (const std::system_error& e) {
        helperMissing(language,
                      QStringLiteral("The film-reading helper kovalt-probe cannot be started: %1")
                          .arg(QString::fromLocal8Bit(e.code().message().c_str())),
                      QStringLiteral("Impossibile avviare kovalt-probe, che legge i file dei film: %1")
                          .arg(QString::fromLocal8Bit(e.code().message().c_str())));
    }
    probe::Hello hello{};
    if (m_process->receive(&hello, sizeof hello, Clock::now() + startLimit) != HelperProcess::Received::Whole) {
        m_process.reset();
        helperMissing(language, QStringLiteral("The film-reading helper kovalt-probe does not start"),
                      QStringLiteral("kovalt-probe, che legge i file dei film, non si avvia"));
    }
    if (hello.version != probe::protocolVersion || hello.factsSize != sizeof(KovaltMediaFacts) ||
        hello.limitsSize != sizeof(KovaltMediaLimits)) {
        m_process.reset();
        helperMissing(language,
                      QStringLiteral("The film-reading helper kovalt-probe beside the program is of another version"),
                      QStringLiteral("kovalt-probe accanto al programma è di un'altra versione"));
    }
    m_filtered = hello.filtered == 1;
    static std::once_flag told;
    if (!m_filtered)
        std::call_once(told, [] {
            std::fputs("kovalt: the system refused the film-reading helper's system call filter; it reads "
                       "films under its limits alone\n",
                       stderr);
        });
}

void ProbeClient::loseHelper() {
    m_process.reset(); // killed and reaped
    for (Request& request : m_queue)
        request.sent = false; // the successor is asked again
}

void ProbeClient::failed(const QString& englishReason, const QString& italianReason, AviLanguage language) {
    // The file the helper was on is lost; the next file starts a new helper.
    m_queue.pop_front();
    loseHelper();
    throw AviError(AviError::Kind::FilmUnreadable,
                   inLanguage(language, QStringLiteral("This film file could not be read"),
                        QStringLiteral("Impossibile leggere il file del film")),
                   inLanguage(language, englishReason, italianReason));
}

void ProbeClient::expect(const QList<QByteArray>& paths, const KovaltMediaLimits& limits) {
    const std::lock_guard lock(m_mutex);
    for (const QByteArray& path : paths)
        if (unsendable(path) == 0)
            m_queue.push_back(Request{path, limits});
}

void ProbeClient::placeFirst(const QByteArray& path, const KovaltMediaLimits& limits) {
    const auto wanted = std::find_if(m_queue.begin(), m_queue.end(), [&](const Request& request) {
        return request.path == path && sameLimits(request.limits, limits);
    });
    // The helper answers in order: answers on their way for films no longer wanted would come first,
    // so that helper is let go (rare: a caller that expected films it then did not ask for).
    const bool answersPending =
        std::any_of(m_queue.begin(), wanted, [](const Request& request) { return request.sent; });
    m_queue.erase(m_queue.begin(), wanted);
    if (answersPending)
        loseHelper();
    if (m_queue.empty())
        m_queue.push_back(Request{path, limits});
}

void ProbeClient::keepBusy(AviLanguage language) {
    // A helper that ended between two files (killed from outside) is replaced once.
    for (int attempt = 0;; ++attempt) {
        if (!m_process)
            start(language);
        size_t sent = 0;
        bool written = true;
        for (Request& request : m_queue) {
            if (sent == inFlight)
                break;
            if (!request.sent) {
                request.sequence = ++m_sequence;
                const probe::RequestHead head{request.limits, uint32_t(request.path.size()), request.sequence};
                QByteArray message(reinterpret_cast<const char*>(&head), sizeof head);
                message += request.path;
                if (!m_process->send(message.constData(), size_t(message.size()))) {
                    written = false;
                    break;
                }
                request.sent = true;
                request.begun = Clock::now();
            }
            ++sent;
        }
        if (written)
            return;
        if (attempt > 0)
            failed(QStringLiteral("the reading process ended before it was asked"),
                   QStringLiteral("il processo di lettura è terminato prima della richiesta"), language);
        loseHelper();
    }
}

KovaltMediaFacts ProbeClient::probe(const QByteArray& path, const KovaltMediaLimits& limits, AviLanguage language) {
    if (const int error = unsendable(path))
        return cannotOpen(error);
    const std::lock_guard lock(m_mutex);
    placeFirst(path, limits);
    keepBusy(language);

    const Request& asked = m_queue.front();
    const qint64 waitSeconds = probe::waitSeconds(limits);
    probe::Answer answer{};
    const HelperProcess::Received got =
        m_process->receive(&answer, sizeof answer, asked.begun + std::chrono::seconds(waitSeconds));
    if (got == HelperProcess::Received::Whole && answer.head.factsSize == sizeof answer.facts &&
        answer.head.sequence == asked.sequence && sane(answer.facts)) {
        m_queue.pop_front();
        // The helper begins on the next film as it sends this answer.
        if (!m_queue.empty() && m_queue.front().sent)
            m_queue.front().begun = Clock::now();
        return answer.facts;
    }

    if (got == HelperProcess::Received::TimedOut)
        failed(QStringLiteral("no answer within %1 seconds").arg(waitSeconds),
               QStringLiteral("nessuna risposta entro %1 secondi").arg(waitSeconds), language);
    if (got == HelperProcess::Received::Whole)
        failed(QStringLiteral("the reading process gave an answer that cannot be used"),
               QStringLiteral("il processo di lettura ha dato una risposta inutilizzabile"), language);
    const int status = m_process->end();
    if (WIFEXITED(status) && WEXITSTATUS(status) == probe::memoryLimitExit)
        failed(QStringLiteral("needs more than %1 MB of memory").arg(probe::addressSpaceMegabytes),
               QStringLiteral("richiede più di %1 MB di memoria").arg(probe::addressSpaceMegabytes), language);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
        const qint64 seconds = probe::processorSeconds(limits);
        failed(QStringLiteral("takes more than %1 seconds of processor time").arg(seconds),
               QStringLiteral("richiede più di %1 secondi di processore").arg(seconds), language);
    }
    if (WIFSIGNALED(status))
        failed(QStringLiteral("the reading process crashed (signal %1, %2)")
                   .arg(WTERMSIG(status))
                   .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status)))),
               QStringLiteral("il processo di lettura si è interrotto (segnale %1)").arg(WTERMSIG(status)),
               language);
    failed(QStringLiteral("the reading process ended unexpectedly (exit status %1)").arg(WEXITSTATUS(status)),
           QStringLiteral("il processo di lettura è terminato in modo imprevisto (codice %1)").arg(WEXITSTATUS(status)),
           language);
}

ProbeClient& sharedProbeClient() {
    static ProbeClient client;
    return client;
}
