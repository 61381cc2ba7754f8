// Crafted film files that make FFmpeg itself spend time or memory, read by kovalt-inspect through the
// film-reading helper and, for the comparison, in-process (KOVALT_PROBE_IN_PROCESS=1, as before the
// helper): wall-clock seconds, the peak resident memory of the process tree, and what was said.
// The in-process read is stopped after a cap.
//   bench_hostilefilms [path/to/kovalt-inspect] [cap seconds, default 60]
#include "support/HostileFilms.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Writes one film at a time into a temporary directory and has kovalt-inspect read it twice, first
// through the helper and then in-process. inspect chooses the mode through an environment
// variable, starts the program, polls until it ends or the cap is reached, and returns a Run that
// print turns into one line. Both readings share one error file, which works because each run
// empties it and its text is in the Run before the next begins.
extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    long peakMb = 0;
    // The exit status, or the negated signal number when a signal ended the program: a run stopped
    // at the cap shows -9. It stays -1 if the program could not be started.
    int code = -1;
    bool capped = false;
    QByteArray said;
};

// kovalt-inspect FILE, its error output kept; killed after `cap` seconds.
Run inspect(const QByteArray& program, const QByteArray& file, bool inProcess, int cap, const QString& errFile) {
    Run run;
    // The child inherits this process's environment. The variable is also removed explicitly, or
    // the value from the previous in-process run would carry over into the next helper run.
    if (inProcess)
        setenv("KOVALT_PROBE_IN_PROCESS", "1", 1);
    else
        unsetenv("KOVALT_PROBE_IN_PROCESS");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray err = QFile::encodeName(errFile);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()), nullptr};
    pid_t pid = -1;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ) != 0)
        return run;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // A blocking wait could not watch the cap, so the child is polled about every 2 ms, which is
    // also roughly how far the time can be off.
    for (;;) {
        const pid_t got = wait4(pid, &status, WNOHANG, &usage);
        if (got == pid)
            break;
        // The flag keeps the signal from being sent again. The loop goes on after the kill,
        // because the child must still be collected for its status and usage.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(cap) && !run.capped) {
            run.capped = true;
            kill(pid, SIGKILL);
        }
        usleep(2000);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // On Linux this is the largest single process among the child and the descendants it has
    // waited for, not their sum, and is given in KiB.
    run.peakMb = usage.ru_maxrss / 1024;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    QFile said(errFile);
    if (said.open(QIODevice::ReadOnly))
        run.said = said.readAll().trimmed();
    // Keeps what follows the film's path: "name: /tmp/a.mp4: text" becomes "text". Searching from
    // the end of the path skips the colon before it; without a later colon the text stays whole.
    const qsizetype colon = run.said.indexOf(": ", run.said.indexOf(file) + file.size());
    if (colon >= 0)
        run.said = run.said.mid(colon + 2);
    return run;
}

void print(const char* label, const Run& r) {
    std::printf("  %-12s %7.2f s  %6ld MB  exit %3d  %s\n", label, r.seconds, r.peakMb, r.code,
                r.capped ? "(stopped at the cap)" : r.said.isEmpty() ? "(read)" : r.said.constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray program = argc > 1 ? QByteArray(argv[1])
                                        : QFile::encodeName(QCoreApplication::applicationDirPath() + "/kovalt-inspect");
    // A word that is not a number gives 0, which stops each run at the first poll that finds it
    // still going.
    const int cap = argc > 2 ? std::atoi(argv[2]) : 60;
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "bench_hostilefilms: ffmpeg is not installed\n");
        return 1;
    }
    QTemporaryDir dir;
    struct Crafted {
        const char* label;
        int tracks;
        quint32 samples;
    };
    // The first two differ only in tracks, 120 against 990 million samples in all; the third has
    // the most tracks but just 101 samples.
    const Crafted files[] = {
        {"MP4, 12 tracks of 10 million samples", 12, 10'000'000},
        {"MP4, 99 tracks of 10 million samples", 99, 10'000'000},
        {"MP4, 101 tracks of one sample", 101, 1},
    };
    for (const Crafted& c : files) {
        const QString path = dir.filePath(QStringLiteral("crafted.mp4"));
        QString error;
        if (!hostile::writeSampleTableFilm(ffmpeg, path, c.tracks, c.samples, &error)) {
            std::fprintf(stderr, "bench_hostilefilms: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s (%lld bytes)\n", c.label, static_cast<long long>(QFile(path).size()));
        const QString err = dir.filePath(QStringLiteral("err"));
        print("helper", inspect(program, QFile::encodeName(path), false, cap, err));
        print("in-process", inspect(program, QFile::encodeName(path), true, cap, err));
    }
    // Each step has ten times the tags, so a time that grows about tenfold is linear and one that
    // grows about a hundredfold is quadratic.
    for (const int tags : {1'000, 10'000, 100'000}) {
        const QString path = dir.filePath(QStringLiteral("crafted.mkv"));
        QString error;
        if (!hostile::writeManyTagsFilm(path, tags, &error)) {
            std::fprintf(stderr, "bench_hostilefilms: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("Matroska, %d tags (%lld bytes)\n", tags, static_cast<long long>(QFile(path).size()));
        const QString err = dir.filePath(QStringLiteral("err"));
        print("helper", inspect(program, QFile::encodeName(path), false, cap, err));
        print("in-process", inspect(program, QFile::encodeName(path), true, cap, err));
    }
    return 0;
}
