/* The floor of bench_inspect.sh for films that are no AVI: the least a header read through FFmpeg
 * can do. One process, every file given: avformat_open_input, the stream parameters read (frame
 * size, frame rate, sample rate, channels, bit rate), avformat_close_input. No probing budget, no
 * bit rate derived, nothing formatted: one line per file with the numbers.
 *   media_floor FILE... */
#include <libavformat/avformat.h>
#include <stdio.h>

int main(int argc, char** argv) {
    int failed = 0;
    av_log_set_level(AV_LOG_QUIET);
    for (int i = 1; i < argc; ++i) {
        AVFormatContext* context = NULL;
        if (avformat_open_input(&context, argv[i], NULL, NULL) < 0) {
            fprintf(stderr, "media_floor: %s: cannot be read\n", argv[i]);
            failed = 1;
            continue;
        }
        long long sum = context->duration;
        for (unsigned s = 0; s < context->nb_streams; ++s) {
            const AVStream* stream = context->streams[s];
            const AVCodecParameters* p = stream->codecpar;
            sum += p->codec_id + p->width + p->height + stream->avg_frame_rate.num + p->sample_rate +
                   p->ch_layout.nb_channels + p->bit_rate;
        }
        printf("%s %lld\n", argv[i], sum);
        avformat_close_input(&context);
    }
    return failed;
}
