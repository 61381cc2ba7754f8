// kovalt-report: the program's reports written as PDF without a window, for scripts and for checking
// the layout: the wanted list from the exchange table, the cover sheet from picture files, and a
// saved report file converted.
#include <QApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <optional>

#include "ReportCommands.h"
#include "StopSignals.h"
#include "covers/CoverLayouts.h"
#include "platform/BusyWait.h"
#include "platform/Error.h"
#include "platform/ProgramVersion.h"
#include "platform/report/Renderer.h"

namespace {

constexpr const char* usage =
    "usage: kovalt-report wanted-list [--lang en|it] OUT.pdf\n"
    "       kovalt-report cover-sheet [--front1 F] [--front2 F] [--back1 F] [--back2 F] OUT.pdf\n"
    "       kovalt-report convert IN.qrp OUT.pdf\n"
    "       kovalt-report preview IN.qrp\n"
    "       kovalt-report --help | --version\n"
    "OUT ending in .qrp is written as a report file, any other as PDF.\n";

int usageError(const QString& message) {
    std::fprintf(stderr, "kovalt-report: %s\n%s", message.toLocal8Bit().constData(), usage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto code = program::answerHelpOrVersion(argc, argv, QStringLiteral("kovalt-report"), QString::fromLatin1(usage)))
        return *code;
    // Laying out needs fonts, not a screen; only the preview shows a window.
    const bool showsWindow = argc > 1 && qstrcmp(argv[1], "preview") == 0;
    if (!showsWindow && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString command = args.takeFirst();
    // Writing a long report stops cleanly on Ctrl+C or a kill, leaving no partial file; the preview
    // is a window and ends as windows do.
    if (command != QLatin1String("preview")) {
        reportcli::noteStopSignals();
        // A command waits for another program's change of the catalogue as kovalt-admin does.
        busywait::setBound(busywait::kCommands);
    }

    // Options with a value, then the plain arguments.
    QMap<QString, QString> options;
    QStringList plain;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.startsWith(QLatin1String("--"))) {
            if (i + 1 >= args.size())
                return usageError(arg + QStringLiteral(" needs a value"));
            if (options.contains(arg))
                return usageError(arg + QStringLiteral(" given twice"));
            options.insert(arg, args.at(++i));
        } else {
            plain << arg;
        }
    }
    const auto allowOnly = [&](const QStringList& allowed) -> std::optional<QString> {
        for (auto it = options.cbegin(); it != options.cend(); ++it) {
            if (!allowed.contains(it.key()))
                return QStringLiteral("unknown option ") + it.key();
        }
        return std::nullopt;
    };

    try {
        if (command == QLatin1String("wanted-list")) {
            if (auto bad = allowOnly({QStringLiteral("--lang")}))
                return usageError(*bad);
            const QString lang = options.value(QStringLiteral("--lang"), QStringLiteral("en"));
            if (lang != QLatin1String("en") && lang != QLatin1String("it"))
                return usageError(QStringLiteral("--lang takes en or it"));
            if (plain.size() != 1)
                return usageError(QStringLiteral("wanted-list takes one output file"));
            reportcli::wantedList(lang == QLatin1String("it"), plain.front());
        } else if (command == QLatin1String("cover-sheet")) {
            const QStringList frames = {QStringLiteral("--front1"), QStringLiteral("--front2"),
                                        QStringLiteral("--back1"), QStringLiteral("--back2")};
            if (auto bad = allowOnly(frames))
                return usageError(*bad);
            if (plain.size() != 1)
                return usageError(QStringLiteral("cover-sheet takes one output file"));
            // Only frames that one of the print studio's layouts fills together: the others share
            // a half of the sheet, and one picture would print over the other.
            const covers::SheetFrame frameBits[] = {covers::Front1, covers::Front2, covers::Back1,
                                                    covers::Back2};
            unsigned given = 0;
            for (int i = 0; i < 4; ++i) {
                if (options.contains(frames[i]))
                    given |= frameBits[i];
            }
            if (const auto clash = covers::framesThatClash(given)) {
                const unsigned pair = clash->first | clash->second;
                const QString half = pair == (covers::Front1 | covers::Back1)   ? QStringLiteral("upper")
                                     : pair == (covers::Front2 | covers::Back2) ? QStringLiteral("lower")
                                                                                : QString();
                return usageError(
                    QStringLiteral("--%1 and --%2 cannot go on one sheet: no cover layout fills both frames%3")
                        .arg(covers::frameName(clash->first), covers::frameName(clash->second),
                             half.isEmpty() ? QString()
                                            : QStringLiteral(" (both fill the %1 half, one would print over "
                                                             "the other)")
                                                  .arg(half)));
            }
            reportcli::coverSheet(options.value(frames[0]), options.value(frames[1]),
                                  options.value(frames[2]), options.value(frames[3]), plain.front());
        } else if (command == QLatin1String("convert")) {
            if (auto bad = allowOnly({}))
                return usageError(*bad);
            if (plain.size() != 2)
                return usageError(QStringLiteral("convert takes a report file and an output file"));
            reportcli::convert(plain.at(0), plain.at(1));
        } else if (command == QLatin1String("preview")) {
            if (auto bad = allowOnly({}))
                return usageError(*bad);
            if (plain.size() != 1)
                return usageError(QStringLiteral("preview takes a report file"));
            reportcli::preview(plain.front());
        } else {
            return usageError(QStringLiteral("unknown command ") + command);
        }
    } catch (const report::Stopped& stopped) {
        std::fprintf(stderr, "kovalt-report: %s (%s)\n", stopped.message().toLocal8Bit().constData(),
                     reportcli::stopSignal() == SIGINT ? "interrupted" : "terminated");
        // As a shell reports a program the signal ended.
        return 128 + reportcli::stopSignal();
    } catch (const KovaltError& error) {
        std::fprintf(stderr, "kovalt-report: %s\n", error.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kovalt-report: %s\n", error.what());
        return 1;
    }
    return 0;
}
