// kovalt-inspect: the inspection of the title entry window on the command line, for AVI files and for
// Matroska, WebM, MP4 and QuickTime files (.mkv .mp4 .m4v .mov .webm, read through the FFmpeg module,
// loaded only when such a file comes). The files given are the parts of one film, inspected in order
// as "Open File" would inspect them one by one; with --each every file is a film of its own (a whole
// collection in one call).
#include "InspectOutput.h"

#include "entry/FilmInspection.h"
#include "entry/ProbeClient.h"
#include "platform/ControlCharacters.h"
#include "platform/ProcessorsFree.h"
#include "platform/ProgramVersion.h"
#include "platform/ToolMessages.h"

#include <QString>
#include <QStringList>

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <optional>

namespace {

constexpr const char* usage = "usage: kovalt-inspect FILE [FILE...] [--each] [--json] [--lang en|it]\n"
                              "  FILE    .mkv .mp4 .m4v .mov .webm (any letter case) through FFmpeg,\n"
                              "          any other file as an AVI file\n"
                              "  --each  every file is a film of its own: one result per file\n"
                              "       kovalt-inspect --help | --version\n";

void print(std::FILE* to, const QByteArray& text) {
    std::fwrite(text.constData(), 1, size_t(text.size()), to);
}

void fail(const QString& file, const QString& message) {
    print(stderr, ("kovalt-inspect: " + controlchars::escaped(file + ": " + message) + '\n').toUtf8());
}

// The system's reason why `file` cannot be opened for reading; empty when it can.
QString whyNotOpened(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Inspects `file` as the next part after `totals`; reports a failure on stderr and returns nothing.
std::optional<FilmResult> inspectOne(const FilmTotals& totals, const QString& file, AviLanguage language,
                                     ProbeClient& client = sharedProbeClient()) {
    try {
        std::optional<FilmResult> result = inspectFilm(totals, file, language, client);
        if (!result) {
            // The window passes over such a file in silence; here it is an error all the same, with
            // the system's reason (no such file, permission denied).
            const QString message = language == AviLanguage::English ? QStringLiteral("cannot be opened")
                                                                     : QStringLiteral("impossibile aprire il file");
            const QString why = whyNotOpened(file);
            fail(file, why.isEmpty() ? message : message + QStringLiteral(" (") + why + u')');
        }
        return result;
    } catch (const AviError& e) {
        // What the reading library said follows the window's message, for whoever looks into it.
        fail(file,
             e.detail().isEmpty() ? e.message() : e.message() + QStringLiteral(" (") + e.detail() + u')');
        return std::nullopt;
    }
}

QByteArray format(const AviTexts& texts, bool json, const QString& file = QString()) {
    return json ? inspect::asJson(texts.shown(), file) : inspect::asLines(texts.shown(), file);
}

// Every file a film of its own, in the order given, each result naming its file: a failure is
// reported and the others are still printed. In lines, a blank line parts two results; in JSON, one
// object per line. A long list on a machine with a processor to spare is read by two helpers side by
// side, every other film each; the results are still printed in order.
int inspectEach(const QStringList& files, bool json, AviLanguage language) {
    constexpr qsizetype enoughForTwo = 64;
    ProbeClient second;
    const bool two = files.size() >= enoughForTwo && platform::processorsFree() >= 2;
    QStringList shares[2];
    for (qsizetype i = 0; i < files.size(); ++i)
        shares[two ? i % 2 : 0] << files.at(i);
    expectFilms(shares[0]); // each helper reads its next film while the one before is printed
    expectFilms(shares[1], second);
    bool failed = false;
    bool first = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        const std::optional<FilmResult> result =
            inspectOne(FilmTotals{}, file, language, two && i % 2 ? second : sharedProbeClient());
        if (!result) {
            failed = true;
            continue;
        }
        if (!json && !first)
            print(stdout, "\n");
        first = false;
        print(stdout, format(result->texts, json, file));
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto code = program::answerHelpOrVersion(argc, argv, QStringLiteral("kovalt-inspect"), QString::fromLatin1(usage)))
        return *code;
    program::keepQtMessagesOffTheTerminal(QStringLiteral("kovalt-inspect"));
    bool json = false;
    bool each = false;
    AviLanguage language = AviLanguage::English;
    QStringList files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && arg == QLatin1String("--json")) {
            json = true;
        } else if (options && arg == QLatin1String("--each")) {
            each = true;
        } else if (options && (arg == QLatin1String("--lang") || arg.startsWith(QLatin1String("--lang=")))) {
            QString value;
            if (arg.startsWith(QLatin1String("--lang=")))
                value = arg.mid(7);
            else if (i + 1 < argc)
                value = QString::fromLocal8Bit(argv[++i]);
            if (value == QLatin1String("it")) {
                language = AviLanguage::Italian;
            } else if (value == QLatin1String("en")) {
                language = AviLanguage::English;
            } else {
                print(stderr, "kovalt-inspect: --lang takes en or it\n");
                print(stderr, usage);
                return 2;
            }
        } else if (options && arg.startsWith(u'-') && arg.size() > 1) {
            print(stderr, ("kovalt-inspect: unknown option " + controlchars::escaped(arg) + '\n').toUtf8());
            print(stderr, usage);
            return 2;
        } else {
            files << arg;
        }
    }
    if (files.isEmpty()) {
        print(stderr, usage);
        return 2;
    }

    if (each)
        return inspectEach(files, json, language);

    FilmTotals totals;
    AviTexts texts;
    expectFilms(files);
    for (const QString& file : files) {
        const std::optional<FilmResult> result = inspectOne(totals, file, language);
        if (!result)
            return 1;
        totals = result->totals;
        texts = result->texts;
    }
    print(stdout, format(texts, json));
    return 0;
}
