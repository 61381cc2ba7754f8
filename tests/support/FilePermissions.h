#pragma once
// Lets file permissions bind a test run by the superuser (as CI containers run). A superuser's
// access checks ignore a capability dropped only for a while, so the work runs in a child process
// that gives up, for good, the capabilities that override read, write and search permissions; a
// read-only file or folder then refuses it as it refuses any user. Any other user runs the work
// directly. The work's text result comes back to the caller. Include as "support/FilePermissions.h".

#include <QString>
#include <functional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

inline QString withPermissionsBinding(const std::function<QString()>& work) {
    if (geteuid() != 0)
        return work();
    int channel[2];
    if (pipe(channel) != 0)
        return QStringLiteral("<pipe failed>");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        syscall(SYS_capget, &header, caps);
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            caps[cap / 32].effective &= ~(1u << (cap % 32));
            caps[cap / 32].permitted &= ~(1u << (cap % 32));
            caps[cap / 32].inheritable &= ~(1u << (cap % 32));
        }
        if (syscall(SYS_capset, &header, caps) != 0)
            _exit(1);
        const QByteArray result = work().toUtf8();
        const ssize_t written = write(channel[1], result.constData(), size_t(result.size()));
        _exit(written == result.size() ? 0 : 1);
    }
    close(channel[1]);
    QByteArray result;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, n);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<the child running without permission overrides failed>");
    return QString::fromUtf8(result);
}

} // namespace support
