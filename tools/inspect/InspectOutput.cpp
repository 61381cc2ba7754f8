// The two output forms of kovalt-inspect, fields in the order the window fills its boxes' labels.
#include "InspectOutput.h"

#include "entry/AviInspection.h"
#include "platform/ControlCharacters.h"

#include <utility>

namespace inspect {

namespace {

using Field = std::pair<const char*, const QString*>;

std::array<Field, 12> fields(const AviTexts& t) {
    return {{{"title", &t.title},
             {"size_mb", &t.sizeMb},
             {"duration", &t.duration},
             {"parts", &t.parts},
             {"video_codec", &t.videoCodec},
             {"width", &t.width},
             {"height", &t.height},
             {"fps", &t.fps},
             {"audio_tag", &t.audioTag},
             {"audio_codec", &t.audioCodec},
             {"audio_bitrate", &t.audioBitrate},
             {"sample_rate", &t.sampleRate}}};
}

QByteArray jsonString(const QString& s) {
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (controlchars::isControl(c.unicode())) {
            out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return (out + u'"').toUtf8();
}

} // namespace

QByteArray asLines(const AviTexts& shown, const QString& file) {
    QByteArray out;
    auto line = [&](const char* name, const QString& v) {
        // A title or a file name may hold any character but NUL and '/': control characters are
        // escaped, so each field keeps its one line and none drives the terminal.
        out += QByteArray(name) + ": " + controlchars::escaped(v).toUtf8() + '\n';
    };
    if (!file.isNull())
        line("file", file);
    for (const auto& [name, value] : fields(shown))
        line(name, *value);
    return out;
}

QByteArray asJson(const AviTexts& shown, const QString& file) {
    QByteArray out = "{";
    auto field = [&](const char* name, const QString& value) {
        if (out.size() > 1)
            out += ", ";
        out += '"' + QByteArray(name) + "\": " + jsonString(value);
    };
    if (!file.isNull())
        field("file", file);
    for (const auto& [name, value] : fields(shown))
        field(name, *value);
    return out + "}\n";
}

} // namespace inspect
