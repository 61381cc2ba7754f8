#pragma once
// Owners for the FFmpeg objects of one header read, so every way out frees them in the right order
// (the format context before the I/O context it reads through).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <memory>

namespace media {

struct FormatContextCloser {
    // Closes an opened context and frees an unopened one alike.
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;

struct IoContextFreer {
    void operator()(AVIOContext* io) const {
        // The buffer may have been replaced by FFmpeg since it was handed over: free the current one.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
using IoContextPtr = std::unique_ptr<AVIOContext, IoContextFreer>;

struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

struct ParserCloser {
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
};
using ParserPtr = std::unique_ptr<AVCodecParserContext, ParserCloser>;

struct CodecContextFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;

struct BufferFreer {
    void operator()(void* buffer) const { av_free(buffer); }
};
using BufferPtr = std::unique_ptr<unsigned char, BufferFreer>;

} // namespace media
