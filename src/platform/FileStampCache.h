#pragma once
// What was read from a file, remembered per path while the file on disk keeps its stamp: the answer
// is stored only when the file was settled and unchanged across the read, so a file written during
// the read, or too recently for its times to tell, is read again next time.

#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>
#include <utility>

#include "platform/FileStamp.h"

template <typename Value>
class FileStampCache {
public:
    // The remembered value for path, or read(path)'s answer. Exceptions from read pass through and
    // leave nothing remembered.
    template <typename Reader>
    Value get(const QString& path, Reader&& read) {
        const std::optional<FileStamp> before = FileStamp::of(path);
        if (before) {
            const QMutexLocker lock(&m_mutex);
            const auto it = m_remembered.constFind(path);
            if (it != m_remembered.constEnd() && it->stamp == *before)
                return it->value;
        }
        Value value = std::forward<Reader>(read)(path);
        const QMutexLocker lock(&m_mutex);
        if (before && before->settled() && FileStamp::of(path) == before)
            m_remembered.insert(path, Remembered{*before, value});
        else
            m_remembered.remove(path);
        return value;
    }

private:
    struct Remembered {
        FileStamp stamp;
        Value value;
    };
    QMutex m_mutex;
    QHash<QString, Remembered> m_remembered;
};
