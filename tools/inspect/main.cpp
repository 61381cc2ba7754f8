// kovalt-inspect: the AVI inspection of the title entry window on the command line. The files given
// are the parts of one film, inspected in order as "Open File" would inspect them one by one.
#include "InspectOutput.h"

#include "entry/AviInspection.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

constexpr const char* usage = "usage: kovalt-inspect FILE [FILE...] [--json] [--lang en|it]\n";

void print(std::FILE* to, const QByteArray& text) {
    std::fwrite(text.constData(), 1, size_t(text.size()), to);
}

void fail(const QString& file, const QString& message) {
    print(stderr, ("kovalt-inspect: " + file + ": " + message + '\n').toUtf8());
}

} // namespace

int main(int argc, char** argv) {
    bool json = false;
    AviLanguage language = AviLanguage::English;
    QStringList files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            print(stdout, usage);
            return 0;
        } else if (options && arg == QLatin1String("--json")) {
            json = true;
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
            print(stderr, ("kovalt-inspect: unknown option " + arg + '\n').toUtf8());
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

    AviTotals totals;
    AviTexts texts;
    for (const QString& file : files) {
        try {
            const std::optional<AviResult> result = inspectAvi(totals, file, language);
            if (!result) {
                // The window passes over such a file in silence; here it is an error all the same.
                fail(file, language == AviLanguage::English ? QStringLiteral("cannot be opened")
                                                            : QStringLiteral("impossibile aprire il file"));
                return 1;
            }
            totals = result->totals;
            texts = result->texts;
        } catch (const AviError& e) {
            fail(file, e.message());
            return 1;
        }
    }
    print(stdout, json ? inspect::asJson(texts.shown()) : inspect::asLines(texts.shown()));
    return 0;
}
