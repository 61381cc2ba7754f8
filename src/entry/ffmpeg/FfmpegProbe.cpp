// The header read through libavformat. FFmpeg reads through our own byte source, so no protocol and
// no second file is ever opened (a playlist or a reference movie cannot reach out), only the Matroska
// and QuickTime demuxers are accepted, and every read is checked against a byte and a time budget:
// a damaged or hostile file ends in an error within that budget. Nothing is decoded: the parameters
// come from the headers alone (avformat_find_stream_info, which may decode, is never called).
#include "entry/ffmpeg/FfmpegProbe.h"

#include "entry/ffmpeg/CutShortFile.h"
#include "entry/ffmpeg/FfmpegHandles.h"
#include "entry/ffmpeg/MatroskaSkips.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/time.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

namespace {

constexpr int ioBufferSize = 32 * 1024;
constexpr unsigned maxStreams = 100;
constexpr int maxSampledPackets = 20000;
// No header of a real film needs a larger single allocation; a hostile size field gets an error.
constexpr size_t maxAllocation = 256u << 20;

// Where the bytes come from, with the budget every read is checked against.
class Source {
public:
    explicit Source(const KovaltMediaLimits& limits)
        : m_limits(limits), m_deadline(av_gettime_relative() + limits.timeLimitMicros) {}
    virtual ~Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    virtual int64_t size() const = 0;

    // True once the bytes or the time are spent; it stays true.
    bool exhausted() {
        if (!m_exhausted)
            m_exhausted = bytesSpent() || av_gettime_relative() > m_deadline;
        return m_exhausted;
    }
    // Whether the bytes ran out (once exhausted(), else it was the time): no read is counted after.
    bool bytesSpent() const { return m_spent > m_limits.readBytes; }

    // Element heads FFmpeg is to read as other bytes (MatroskaSkips.h); set before its first read.
    void setPatches(std::vector<BytePatch> patches) { m_patches = std::move(patches); }

    static int read(void* opaque, uint8_t* into, int wanted) {
        auto* self = static_cast<Source*>(opaque);
        const int got = self->readDirect(self->m_position, into, wanted);
        if (got <= 0)
            return got == 0 ? AVERROR_EOF : got;
        applyPatches(self->m_patches, self->m_position, into, got);
        self->m_position += got;
        return got;
    }

    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<Source*>(opaque);
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE)
            return self->size();
        int64_t base = 0;
        if (whence == SEEK_CUR)
            base = self->m_position;
        else if (whence == SEEK_END)
            base = self->size();
        else if (whence != SEEK_SET)
            return AVERROR(EINVAL);
        int64_t to = 0;
        if (__builtin_add_overflow(base, offset, &to) || to < 0)
            return AVERROR(EINVAL);
        self->m_position = to;
        return to;
    }

    static int interrupted(void* opaque) { return static_cast<Source*>(opaque)->exhausted() ? 1 : 0; }

    // Up to `wanted` bytes at `position` for a look of our own beside FFmpeg's reading (whose
    // position stays where it is), under the same budget.
    int readDirect(int64_t position, uint8_t* into, int wanted) {
        if (exhausted())
            return AVERROR_EXIT;
        const int got = readAt(position, into, wanted);
        if (got > 0)
            m_spent += got;
        return got;
    }

protected:
    // Up to `wanted` bytes at `position`; 0 at the end; an AVERROR on failure.
    virtual int readAt(int64_t position, uint8_t* into, int wanted) = 0;

private:
    const KovaltMediaLimits& m_limits;
    const int64_t m_deadline;
    int64_t m_position = 0;
    int64_t m_spent = 0;
    std::vector<BytePatch> m_patches;
    bool m_exhausted = false;
};

class FileSource : public Source {
public:
    FileSource(const char* path, const KovaltMediaLimits& limits) : Source(limits) {
        // O_NONBLOCK: a named pipe must not hang the window.
        do {
            m_fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0) {
            m_openError = errno;
            return;
        }
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            m_openError = errno;
            return;
        }
        m_isFolder = S_ISDIR(st.st_mode);
        m_isPlainFile = S_ISREG(st.st_mode);
        m_size = st.st_size;
    }
    ~FileSource() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int openError() const { return m_openError; }
    bool isFolder() const { return m_isFolder; }
    bool isPlainFile() const { return m_isPlainFile; }
    int64_t size() const override { return m_size; }

protected:
    int readAt(int64_t position, uint8_t* into, int wanted) override {
        for (;;) {
            const ssize_t n = ::pread(m_fd, into, size_t(wanted), off_t(position));
            if (n >= 0)
                return int(n);
            if (errno != EINTR)
                return AVERROR(errno);
        }
    }

private:
    int m_fd = -1;
    int m_openError = 0;
    bool m_isFolder = false;
    bool m_isPlainFile = false;
    int64_t m_size = 0;
};

class MemorySource : public Source {
public:
    MemorySource(const uint8_t* data, size_t size, const KovaltMediaLimits& limits)
        : Source(limits), m_data(data), m_size(int64_t(size)) {}
    int64_t size() const override { return m_size; }

protected:
    int readAt(int64_t position, uint8_t* into, int wanted) override {
        if (wanted <= 0 || position < 0 || position >= m_size)
            return 0; // a read of nothing may come with no buffer at all
        const int n = int(std::min<int64_t>(wanted, m_size - position));
        std::memcpy(into, m_data + position, size_t(n));
        return n;
    }

private:
    const uint8_t* m_data;
    int64_t m_size;
};

int fail(KovaltMediaFacts& facts, int status, int detailCode, const char* detail) {
    facts.status = status;
    facts.detailCode = detailCode;
    std::snprintf(facts.detail, sizeof facts.detail, "%s", detail);
    return status;
}

// The class of an FFmpeg error, so the program can say it in the user's language.
int detailOf(int error) {
    switch (error) {
    case AVERROR_INVALIDDATA:
        return KOVALT_DETAIL_INVALID_DATA;
    case AVERROR_EOF:
        return KOVALT_DETAIL_END_OF_FILE;
    case AVERROR(ENOMEM):
        return KOVALT_DETAIL_OUT_OF_MEMORY;
    case AVERROR(EIO):
        return KOVALT_DETAIL_INPUT_OUTPUT;
    case AVERROR(EPERM):
        return KOVALT_DETAIL_REFUSED;
    case AVERROR_PATCHWELCOME:
    case AVERROR(ENOSYS):
        return KOVALT_DETAIL_UNSUPPORTED;
    case AVERROR_EXIT:
        return KOVALT_DETAIL_INTERRUPTED;
    default:
        return KOVALT_DETAIL_LIBRARY_OTHER;
    }
}

int failWith(KovaltMediaFacts& facts, int status, int error) {
    // FFmpeg's words for these ("Not yet implemented in FFmpeg, patches welcome") are no help to a user.
    if (detailOf(error) == KOVALT_DETAIL_UNSUPPORTED)
        return fail(facts, status, KOVALT_DETAIL_UNSUPPORTED, "uses a feature this program cannot read");
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return fail(facts, status, detailOf(error), text);
}

// The read's budget ran out: which of its limits, with the figure.
int failSpent(KovaltMediaFacts& facts, const Source& source, const KovaltMediaLimits& limits) {
    char text[sizeof facts.detail];
    if (source.bytesSpent()) {
        if (limits.readBytes >= (1 << 20))
            std::snprintf(text, sizeof text, "reads more than %lld MB of headers",
                          static_cast<long long>(limits.readBytes >> 20));
        else
            std::snprintf(text, sizeof text, "reads more than %lld bytes of headers",
                          static_cast<long long>(limits.readBytes));
        fail(facts, KOVALT_MEDIA_TOO_SLOW, KOVALT_DETAIL_READ_BYTES_SPENT, text);
        facts.detailFigure = limits.readBytes;
    } else {
        std::snprintf(text, sizeof text, "takes more than %lld seconds",
                      static_cast<long long>(kovalt_whole_seconds(limits.timeLimitMicros)));
        fail(facts, KOVALT_MEDIA_TOO_SLOW, KOVALT_DETAIL_READ_TIME_SPENT, text);
        facts.detailFigure = limits.timeLimitMicros;
    }
    return facts.status;
}

// FFmpeg says "out of memory" when a file has more streams than max_streams allows; its log line is
// the only sign of the real cause, so the log is watched for it (on the reading thread).
thread_local bool t_streamsExceeded = false;

void watchLog(void*, int, const char* format, va_list) {
    if (format && std::strncmp(format, "Number of streams exceeds max_streams", 37) == 0)
        t_streamsExceeded = true;
}

void copyName(char* into, size_t size, const char* name) {
    std::snprintf(into, size, "%s", name ? name : "");
}

bool isFilmContainer(const AVInputFormat* format) {
    return format && (std::strcmp(format->name, "matroska,webm") == 0 ||
                      std::strcmp(format->name, "mov,mp4,m4a,3gp,3g2,mj2") == 0);
}

// A container that names another file or address (a QuickTime reference, a chapter file) gets nothing.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// The film's length: the container's own, else the longest stream's.
int64_t durationMicros(const AVFormatContext* context) {
    if (context->duration > 0)
        return context->duration;
    int64_t longest = -1;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->duration > 0 && stream->time_base.num > 0 && stream->time_base.den > 0)
            longest = std::max(longest, av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q));
    }
    return longest;
}

// The average frame rate of the headers; for a variable rate the frame count over the length.
AVRational frameRate(const AVStream* video) {
    for (const AVRational rate : {video->avg_frame_rate, video->r_frame_rate})
        if (rate.num > 0 && rate.den > 0)
            return rate;
    int64_t num = 0;
    int64_t den = 0;
    AVRational rate{0, 0};
    if (video->nb_frames > 0 && video->duration > 0 && video->time_base.num > 0 &&
        !__builtin_mul_overflow(video->nb_frames, int64_t(video->time_base.den), &num) &&
        !__builtin_mul_overflow(video->duration, int64_t(video->time_base.num), &den))
        av_reduce(&rate.num, &rate.den, num, den, INT_MAX);
    return rate;
}

int64_t tagNumber(const AVDictionary* tags, const char* key) {
    // Matroska tags come as "BPS" or, with a tag language, "BPS-eng".
    const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, AV_DICT_IGNORE_SUFFIX);
    if (!entry || !entry->value)
        return 0;
    char* end = nullptr;
    const long long value = std::strtoll(entry->value, &end, 10);
    return end != entry->value && value > 0 ? int64_t(value) : 0;
}

// A Matroska DURATION tag, "HH:MM:SS.nnnnnnnnn", in microseconds; 0 when absent or malformed.
int64_t tagDurationMicros(const AVDictionary* tags) {
    const AVDictionaryEntry* entry = av_dict_get(tags, "DURATION", nullptr, AV_DICT_IGNORE_SUFFIX);
    unsigned hours = 0;
    unsigned minutes = 0;
    double seconds = 0;
    if (!entry || !entry->value || std::sscanf(entry->value, "%u:%u:%lf", &hours, &minutes, &seconds) != 3 ||
        hours > 100000 || minutes > 59 || !(seconds >= 0 && seconds < 60))
        return 0;
    return (int64_t(hours) * 3600 + minutes * 60) * 1'000'000 + int64_t(seconds * 1e6);
}

// MPEG-4 Visual and H.263 in MP4 and QuickTime: the demuxer leaves the frame size to the decoder.
// The codec's header parser reads it from the stream's configuration header (the VOL in the
// decoder-specific data): headers only, no frame decoded.
void frameSizeFromParser(const AVCodecParameters* p, int& width, int& height) {
    if (!p->extradata || p->extradata_size <= 0)
        return;
    ParserPtr parser(av_parser_init(p->codec_id));
    CodecContextPtr codec(avcodec_alloc_context3(nullptr));
    if (!parser || !codec || avcodec_parameters_to_context(codec.get(), p) < 0)
        return;
    parser->flags |= PARSER_FLAG_COMPLETE_FRAMES; // the header is whole: parse it at once
    uint8_t* out = nullptr;
    int outSize = 0;
    av_parser_parse2(parser.get(), codec.get(), &out, &outSize, p->extradata, p->extradata_size,
                     AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (codec->width > 0 && codec->height > 0) {
        width = codec->width;
        height = codec->height;
    } else if (parser->width > 0 && parser->height > 0) {
        width = parser->width;
        height = parser->height;
    }
}

// The audio stream's packets over its first `sampleMicros` of media time, demuxed (never decoded):
// their bytes over their duration. 0 when nothing usable was read.
int64_t sampledBitRate(AVFormatContext* context, const AVStream* audio, Source& source,
                       const KovaltMediaLimits& limits) {
    if (audio->time_base.num <= 0 || audio->time_base.den <= 0)
        return 0;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = context->streams[i] == audio ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const int64_t wanted = av_rescale_q(limits.sampleMicros, AV_TIME_BASE_Q, audio->time_base);
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        return 0;
    int64_t bytes = 0;
    int64_t ticks = 0; // summed packet durations
    int64_t first = AV_NOPTS_VALUE;
    int64_t last = AV_NOPTS_VALUE;
    for (int n = 0; n < maxSampledPackets && ticks < wanted && !source.exhausted(); ++n) {
        if (av_read_frame(context, packet.get()) < 0)
            break;
        if (packet->stream_index == audio->index && packet->size > 0) {
            bytes += packet->size;
            if (packet->duration > 0 && ticks <= INT64_MAX - packet->duration)
                ticks += packet->duration;
            if (packet->pts != AV_NOPTS_VALUE) {
                first = first == AV_NOPTS_VALUE ? packet->pts : std::min(first, packet->pts);
                last = last == AV_NOPTS_VALUE ? packet->pts : std::max(last, packet->pts);
            }
        }
        av_packet_unref(packet.get());
    }
    // Without packet durations, the span of the timestamps (one packet short) stands in.
    if (ticks <= 0 && first != AV_NOPTS_VALUE && last > first)
        ticks = last - first;
    if (ticks <= 0 || bytes <= 0 || bytes > INT64_MAX / 8)
        return 0;
    return av_rescale(bytes * 8, audio->time_base.den, ticks * int64_t(audio->time_base.num));
}

// The audio bit rate, from the first of: the container's figure for the stream; Matroska's
// statistics tags (BPS, or NUMBER_OF_BYTES over the stream's DURATION); sample rate x channels x
// bits per sample for PCM; the stream's packets over its first seconds.
void findAudioBitRate(AVFormatContext* context, const AVStream* audio, Source& source,
                      const KovaltMediaLimits& limits, KovaltMediaFacts& facts) {
    const AVCodecParameters* p = audio->codecpar;
    if (p->bit_rate > 0) {
        facts.audioBitRate = p->bit_rate;
        facts.bitRateSource = KOVALT_BITRATE_HEADER;
        return;
    }
    if (const int64_t bps = tagNumber(audio->metadata, "BPS")) {
        facts.audioBitRate = bps;
        facts.bitRateSource = KOVALT_BITRATE_STATISTICS;
        return;
    }
    const int64_t tagBytes = tagNumber(audio->metadata, "NUMBER_OF_BYTES");
    const int64_t tagMicros = tagDurationMicros(audio->metadata);
    if (tagBytes > 0 && tagMicros > 0 && tagBytes <= INT64_MAX / 8) {
        facts.audioBitRate = av_rescale(tagBytes * 8, 1'000'000, tagMicros);
        facts.bitRateSource = KOVALT_BITRATE_STATISTICS;
        return;
    }
    const int bitsPerSample = av_get_bits_per_sample(p->codec_id);
    if (bitsPerSample > 0 && p->sample_rate > 0 && p->ch_layout.nb_channels > 0) {
        facts.audioBitRate = int64_t(bitsPerSample) * p->sample_rate * p->ch_layout.nb_channels;
        facts.bitRateSource = KOVALT_BITRATE_PCM;
        return;
    }
    if (const int64_t sampled = sampledBitRate(context, audio, source, limits)) {
        facts.audioBitRate = sampled;
        facts.bitRateSource = KOVALT_BITRATE_PACKETS;
    }
}

int probe(Source& source, const KovaltMediaLimits& limits, KovaltMediaFacts& facts) {
    av_log_set_level(AV_LOG_QUIET); // failures are reported by the caller, in its own words
    av_log_set_callback(&watchLog);  // prints nothing either
    t_streamsExceeded = false;
    av_max_alloc(maxAllocation);
    facts.fileSize = uint64_t(std::max<int64_t>(source.size(), 0));

    BufferPtr buffer(static_cast<unsigned char*>(av_malloc(ioBufferSize)));
    if (!buffer)
        return failWith(facts, KOVALT_MEDIA_DAMAGED, AVERROR(ENOMEM));
    IoContextPtr io(
        avio_alloc_context(buffer.get(), ioBufferSize, 0, &source, &Source::read, nullptr, &Source::seek));
    if (!io)
        return failWith(facts, KOVALT_MEDIA_DAMAGED, AVERROR(ENOMEM));
    buffer.release(); // the I/O context owns it now

    // A Matroska film's attachments and runaway tags are never handed to FFmpeg: found before its
    // first read, since the bytes it reads to recognise the container are kept for the demuxer.
    const ReadAt read = [&source](int64_t position, uint8_t* into, int wanted) {
        return source.readDirect(position, into, wanted);
    };
    source.setPatches(findMatroskaSkips(read).patches);

    // The container is recognised first, so "no film" and "a damaged film" are told apart.
    const AVInputFormat* format = nullptr;
    const int probeBytes = int(std::clamp<int64_t>(limits.probeBytes, 4096, 1 << 24));
    const int score = av_probe_input_buffer2(io.get(), &format, "", nullptr, 0, probeBytes);
    if (source.exhausted())
        return failSpent(facts, source, limits);
    if (score < 0 && score != AVERROR_INVALIDDATA && score != AVERROR_EOF)
        return failWith(facts, KOVALT_MEDIA_DAMAGED, score);
    if (score < 0 || !isFilmContainer(format)) {
        if (format)
            return fail(facts, KOVALT_MEDIA_NOT_FILM, KOVALT_DETAIL_FORMAT_NAME,
                        format->long_name ? format->long_name : format->name);
        return fail(facts, KOVALT_MEDIA_NOT_FILM, KOVALT_DETAIL_NOT_CONTAINER,
                    "not a Matroska, WebM, MP4 or QuickTime file");
    }
    copyName(facts.container, sizeof facts.container, format->name);

    FormatContextPtr context(avformat_alloc_context());
    if (!context)
        return failWith(facts, KOVALT_MEDIA_DAMAGED, AVERROR(ENOMEM));
    context->pb = io.get();
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    context->interrupt_callback = {&Source::interrupted, &source};
    context->io_open = &refuseNestedOpen;
    context->probesize = probeBytes;
    context->format_probesize = probeBytes;
    context->max_analyze_duration = limits.sampleMicros;
    context->max_streams = maxStreams;
    AVFormatContext* raw = context.release();
    const int opened = avformat_open_input(&raw, "", format, nullptr); // frees `raw` on failure
    context.reset(raw);
    if (opened < 0) {
        if (source.exhausted())
            return failSpent(facts, source, limits);
        if (t_streamsExceeded) {
            char text[sizeof facts.detail];
            std::snprintf(text, sizeof text, "more than %u tracks", maxStreams);
            fail(facts, KOVALT_MEDIA_DAMAGED, KOVALT_DETAIL_TOO_MANY_STREAMS, text);
            facts.detailFigure = maxStreams;
            return facts.status;
        }
        return failWith(facts, KOVALT_MEDIA_DAMAGED, opened);
    }
    // Work done after the last read (FFmpeg storing what it read) counts against the time too.
    if (source.exhausted())
        return failSpent(facts, source, limits);

    const AVStream* video = nullptr;
    const AVStream* audio = nullptr;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        // A cover picture is carried as a one-frame video stream: it is no film.
        if (type == AVMEDIA_TYPE_VIDEO && !video && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            video = stream;
        else if (type == AVMEDIA_TYPE_AUDIO && (!audio || ((stream->disposition & AV_DISPOSITION_DEFAULT) &&
                                                           !(audio->disposition & AV_DISPOSITION_DEFAULT))))
            audio = stream;
    }
    if (!video)
        return fail(facts, KOVALT_MEDIA_NOT_FILM, KOVALT_DETAIL_NO_VIDEO, "no video stream");
    const AVCodecParameters* v = video->codecpar;
    int width = v->width;
    int height = v->height;
    if (width <= 0 || height <= 0)
        frameSizeFromParser(v, width, height);
    if (width <= 0 || height <= 0)
        return fail(facts, KOVALT_MEDIA_DAMAGED, KOVALT_DETAIL_NO_FRAME_SIZE, "the video stream has no frame size");

    facts.durationMicros = durationMicros(context.get());
    copyName(facts.videoCodec, sizeof facts.videoCodec, avcodec_get_name(v->codec_id));
    facts.width = width;
    facts.height = height;
    const AVRational rate = frameRate(video);
    facts.fpsNum = rate.num;
    facts.fpsDen = rate.den;
    if (audio) {
        const AVCodecParameters* a = audio->codecpar;
        facts.hasAudio = 1;
        copyName(facts.audioCodec, sizeof facts.audioCodec, avcodec_get_name(a->codec_id));
        facts.channels = a->ch_layout.nb_channels;
        facts.sampleRate = a->sample_rate;
        findAudioBitRate(context.get(), audio, source, limits, facts);
    }
    // Headers that open well may stand over a file cut short; the facts read stay for whoever looks.
    if (findCutShort(context.get(), source.size(), read, facts))
        return facts.status;
    facts.status = KOVALT_MEDIA_OK;
    return facts.status;
}

void clear(KovaltMediaFacts& facts) {
    facts = KovaltMediaFacts{};
    facts.durationMicros = -1;
}

} // namespace

int probeFile(const char* path, const KovaltMediaLimits& limits, KovaltMediaFacts& facts) {
    clear(facts);
    FileSource source(path, limits);
    if (source.openError() != 0)
        return fail(facts, KOVALT_MEDIA_CANNOT_OPEN, KOVALT_DETAIL_SYSTEM, std::strerror(source.openError()));
    if (source.isFolder())
        return fail(facts, KOVALT_MEDIA_CANNOT_OPEN, KOVALT_DETAIL_FOLDER, "a folder");
    if (!source.isPlainFile())
        return fail(facts, KOVALT_MEDIA_NOT_FILM, KOVALT_DETAIL_NOT_PLAIN_FILE, "not a plain file");
    return probe(source, limits, facts);
}

int probeBytes(const uint8_t* data, size_t size, const KovaltMediaLimits& limits, KovaltMediaFacts& facts) {
    clear(facts);
    MemorySource source(data, size, limits);
    return probe(source, limits, facts);
}

} // namespace media
