// The two output forms of kovalt-inspect, fields in the order the window fills its boxes' labels.
#include "InspectOutput.h"

#include "entry/AviInspection.h"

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
    QByteArray out = "\"";
    for (const char c : s.toUtf8()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += QByteArray("\\u00") + QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    return out + '"';
}

} // namespace

QByteArray asLines(const AviTexts& shown, const QString& file) {
    QByteArray out;
    auto line = [&](const char* name, QString v) {
        // A title (or a file name) can hold a line break on this system; keep one field per line.
        v.replace(u'\n', u' ').replace(u'\r', u' ');
        out += QByteArray(name) + ": " + v.toUtf8() + '\n';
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
