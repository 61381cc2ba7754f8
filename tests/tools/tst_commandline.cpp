// The four programs as a Linux user meets them outside the windows: --help and --version, a manual
// page naming every verb and option the usage names and rendering without a warning, the desktop
// entry with its metainfo, and the links run.sh puts on PATH.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "support/RequiredTool.h"
#include "support/TempCatalogue.h"

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QString built(const QString& name) {
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

QString sourceFile(const QString& relative) {
    return QStringLiteral(KOVALT_SOURCE_DIR "/") + relative;
}

// The verbs and options a usage text names: every "--option", and for the programs with verbs the
// first word of each alternative ("alias NAME DIR | drive LETTER DIR | create" -> alias, drive, create).
QStringList namedInUsage(const QString& name, const QString& usage) {
    QStringList words;
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z0-9-]*"));
    for (auto it = option.globalMatch(usage); it.hasNext();)
        words << it.next().captured(0);
    static const QRegularExpression verb(QStringLiteral("(?:\\||%1)\\s+([a-z][a-z-]+)").arg(QRegularExpression::escape(name)));
    for (auto it = verb.globalMatch(usage); it.hasNext();)
        words << it.next().captured(1);
    words.removeDuplicates();
    return words;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void helpAndVersion_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("before"); // words before a "--help" that still asks for help
        QTest::newRow("kovalt") << QStringLiteral("kovalt") << QStringList{"film.avi"};
        QTest::newRow("kovalt-admin") << QStringLiteral("kovalt-admin") << QStringList{"export"};
        QTest::newRow("kovalt-inspect") << QStringLiteral("kovalt-inspect") << QStringList{"film.mkv", "--json"};
        QTest::newRow("kovalt-report") << QStringLiteral("kovalt-report") << QStringList{"convert"};
    }

    // Both on standard output with exit 0, and without a display for the window program.
    void helpAndVersion() {
        QFETCH(QString, program);
        QFETCH(QStringList, before);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const Run help = run(built(program), {QStringLiteral("--help")}, env);
        QCOMPARE(help.code, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("usage: ")), qPrintable(help.out));
        QVERIFY2(help.err.isEmpty(), qPrintable(help.err));
        // After a verb or a file, the same usage and nothing done.
        const Run later = run(built(program), before + QStringList{QStringLiteral("--help")}, env);
        QCOMPARE(later.code, 0);
        QCOMPARE(later.out, help.out);
        QVERIFY2(later.err.isEmpty(), qPrintable(later.err));
        const Run version = run(built(program), {QStringLiteral("--version")}, env);
        QCOMPARE(version.code, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^%1 \\d+\\.\\d+").arg(program)).match(version.out).hasMatch(),
                 qPrintable(version.out));
    }

    void manualPage_data() { helpAndVersion_data(); }

    // The page renders without a warning, and every verb and option of the usage is in it.
    void manualPage() {
        QFETCH(QString, program);
        KOVALT_REQUIRE_TOOL(man, "man", "man-db");
        const QString page = sourceFile(QStringLiteral("docs/man/%1.1").arg(program));
        QVERIFY2(QFile::exists(page), qPrintable(page));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
        const Run rendered = run(man, {QStringLiteral("--warnings"), QStringLiteral("-l"), page}, env);
        QCOMPARE(rendered.code, 0);
        QVERIFY2(rendered.err.isEmpty(), qPrintable(rendered.err));
        const QString usage = run(built(program), {QStringLiteral("--help")}).out;
        const QStringList words = namedInUsage(program, usage);
        QVERIFY(!words.isEmpty());
        for (const QString& word : words)
            QVERIFY2(rendered.out.contains(word), qPrintable(QStringLiteral("%1 not in the manual page").arg(word)));
    }

    // The entry opens every film type the program reads, and its metainfo passes appstreamcli.
    void desktopEntryAndMetainfo() {
        KOVALT_REQUIRE_TOOL(appstreamcli, "appstreamcli", "appstream");
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/share"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const Run install = run(QStringLiteral("/bin/sh"),
                                {sourceFile(QStringLiteral("scripts/install-desktop-entry.sh")),
                                 QCoreApplication::applicationDirPath()},
                                env);
        QVERIFY2(install.code == 0, qPrintable(install.err));
        QFile entry(home.path() + QStringLiteral("/share/applications/kovalt.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        for (const char* type : {"video/x-msvideo", "video/x-matroska", "video/webm", "video/mp4", "video/quicktime",
                                 "video/x-m4v"})
            QVERIFY2(text.contains(QString::fromLatin1(type) + u';'), type);
        const QString metainfo = home.path() + QStringLiteral("/share/metainfo/io.github.kovalt.Kovalt.metainfo.xml");
        QVERIFY(QFile::exists(metainfo));
        const Run valid = run(appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        QVERIFY2(valid.code == 0, qPrintable(valid.out + valid.err));
    }

    // A long import draws its progress line when standard error is a terminal (here the terminal
    // `script` gives it), and adds nothing to its output when it is not.
    void progressLineOnlyOnTerminal() {
        KOVALT_REQUIRE_TOOL(script, "script", "bsdutils");
        QTemporaryDir work;
        const QString csv = work.filePath(QStringLiteral("films.csv"));
        {
            TempCatalogue full;
            TempCatalogue::insertRecordsInto(full.catalogueFile(), 100'000);
            const Run exported = run(built(QStringLiteral("kovalt-admin")), {QStringLiteral("export"), csv});
            QVERIFY2(exported.code == 0, qPrintable(exported.err));
        }
        {
            TempCatalogue empty;
            const Run piped = run(built(QStringLiteral("kovalt-admin")), {QStringLiteral("import"), csv});
            QVERIFY2(piped.code == 0, qPrintable(piped.err));
            QCOMPARE(piped.err, QString());
        }
        TempCatalogue empty;
        const QString command = QStringLiteral("'%1' import '%2'").arg(built(QStringLiteral("kovalt-admin")), csv);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TERM"), QStringLiteral("xterm"));
        const Run terminal = run(script, {QStringLiteral("-qefc"), command, QStringLiteral("/dev/null")}, env);
        QVERIFY2(terminal.code == 0, qPrintable(terminal.out + terminal.err));
        static const QRegularExpression line(QStringLiteral("\\rimport: \\d+% \\x{00b7} \\d+ records \\x{00b7} \\d+ s\\x1b\\[K"));
        QVERIFY2(line.match(terminal.out).hasMatch(), qPrintable(terminal.out.left(400)));
        QVERIFY2(terminal.out.contains(QStringLiteral("imported 100000 records (100000 added")), qPrintable(terminal.out.right(400)));
    }

    // run.sh's links: made, replaced on a second run, and a file of someone else's left alone.
    void commandLinks() {
        QTemporaryDir home;
        const QString program = home.path() + QStringLiteral("/share/kovalt/program");
        QVERIFY(QDir().mkpath(program));
        for (const char* name : {"kovalt", "kovalt-admin", "kovalt-inspect", "kovalt-report"})
            QVERIFY(QFile::link(built(QString::fromLatin1(name)), program + u'/' + QString::fromLatin1(name)));
        const QString bin = home.path() + QStringLiteral("/.local/bin");
        QVERIFY(QDir().mkpath(bin));
        QFile foreign(bin + QStringLiteral("/kovalt-report"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("#!/bin/sh\necho mine\n");
        foreign.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/share"));
        const QStringList arguments{sourceFile(QStringLiteral("scripts/install-commands.sh")), program};
        for (int time = 0; time < 2; ++time) {
            const Run install = run(QStringLiteral("/bin/sh"), arguments, env);
            QVERIFY2(install.code == 0, qPrintable(install.err));
        }
        QCOMPARE(QFile::symLinkTarget(bin + QStringLiteral("/kovalt-admin")), program + QStringLiteral("/kovalt-admin"));
        QVERIFY(!QFileInfo(bin + QStringLiteral("/kovalt-report")).isSymLink());
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/share/man/man1/kovalt-admin.1")));
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/share/bash-completion/completions/kovalt-admin")));
        const Run version = run(bin + QStringLiteral("/kovalt-admin"), {QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
