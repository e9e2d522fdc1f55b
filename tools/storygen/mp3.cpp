/*
 * Encodes mono 16-bit samples as MP3 through FFmpeg: the samples are cut into frames, the encoder
 * turns frames into packets, and the packets go to the output file. Writer owns the FFmpeg objects
 * and releases them on success and on a throw alike, while check() turns negative return codes
 * into exceptions. The order of setup matters: the encoder is opened before its parameters are
 * copied to the stream, and the header precedes the first packet. The rename waits until Writer
 * has closed the file.
 */
#include "tools/storygen/mp3.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace storygen {

namespace {

void check(int rc, const char* what) {
    if (rc < 0) {
        char buf[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(rc, buf, sizeof buf);
        throw std::runtime_error(std::string(what) + ": " + buf);
    }
}

struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // The free functions for packet, frame and codec accept null, so a setup that failed halfway
    // is cleaned up too. The file is closed before the format context that points to it is freed.
    ~Writer() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Writes packets until the encoder wants more input (EAGAIN) or is finished after the flush
    // (EOF). The encoder may hold samples back, so one call can write no packet or several.
    void drain() {
        while (true) {
            int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
            check(rc, "encode");
            packet->stream_index = 0;
            // The encoder counts in ticks of 1/sampleRate, but writing the header may have given
            // the stream another time base.
            av_packet_rescale_ts(packet, codec->time_base, format->streams[0]->time_base);
            check(av_interleaved_write_frame(format, packet), "write");
        }
    }
};

}  // namespace

void writeMp3(const std::filesystem::path& path, const std::vector<std::int16_t>& samples,
              int sampleRate, int bitRate) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        Writer w;
        check(avformat_alloc_output_context2(&w.format, nullptr, "mp3", temp.c_str()), "format");
        w.format->flags |= AVFMT_FLAG_BITEXACT;
        const AVCodec* encoder = avcodec_find_encoder_by_name("libmp3lame");
        if (!encoder) throw std::runtime_error("no libmp3lame encoder");
        w.codec = avcodec_alloc_context3(encoder);
        w.codec->sample_fmt = AV_SAMPLE_FMT_S16P;
        w.codec->sample_rate = sampleRate;
        w.codec->bit_rate = bitRate;
        w.codec->flags |= AV_CODEC_FLAG_BITEXACT;
        w.codec->time_base = AVRational{1, sampleRate};
        av_channel_layout_default(&w.codec->ch_layout, 1);
        check(avcodec_open2(w.codec, encoder, nullptr), "open encoder");
        AVStream* stream = avformat_new_stream(w.format, nullptr);
        check(avcodec_parameters_from_context(stream->codecpar, w.codec), "parameters");
        stream->time_base = w.codec->time_base;
        check(avio_open(&w.format->pb, temp.c_str(), AVIO_FLAG_WRITE), "open file");
        check(avformat_write_header(w.format, nullptr), "header");

        w.frame = av_frame_alloc();
        w.packet = av_packet_alloc();
        const int frameSize = w.codec->frame_size;
        std::size_t pos = 0;
        std::int64_t pts = 0;
        while (pos < samples.size()) {
            // The last frame may be short: with a frame size of 1152, 2500 samples go out as 1152,
            // 1152 and 196.
            int n = static_cast<int>(std::min<std::size_t>(frameSize, samples.size() - pos));
            // Each round takes a fresh buffer, since the encoder may still hold a reference to the
            // previous one.
            av_frame_unref(w.frame);
            w.frame->nb_samples = n;
            w.frame->format = w.codec->sample_fmt;
            w.frame->sample_rate = sampleRate;
            check(av_channel_layout_copy(&w.frame->ch_layout, &w.codec->ch_layout), "layout");
            check(av_frame_get_buffer(w.frame, 0), "frame buffer");
            std::copy_n(samples.data() + pos, n, reinterpret_cast<std::int16_t*>(w.frame->data[0]));
            w.frame->pts = pts;
            pts += n;
            pos += n;
            check(avcodec_send_frame(w.codec, w.frame), "send");
            w.drain();
        }
        // A null frame marks the end of input and makes the encoder release the packets it has
        // held back.
        check(avcodec_send_frame(w.codec, nullptr), "flush");
        w.drain();
        check(av_write_trailer(w.format), "trailer");
    }
    std::filesystem::rename(temp, path);
}

}  // namespace storygen
