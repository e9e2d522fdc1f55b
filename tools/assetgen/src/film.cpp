/*
 * Turns a film description into FLV bytes held entirely in memory. encodeFlv opens the encoders
 * and their streams, attaches an in-memory output to the muxer and writes the header, then the
 * sound, the pictures one at a time, and the trailer. Each picture or block of samples passes
 * through one shared frame into its encoder, and drain moves the finished packets to the muxer. An
 * Encoding object owns the FFmpeg state and its destructor releases it, so a failure at any step
 * can simply throw.
 */
#include "tools/assetgen/src/film.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace assetgen {
namespace {

// A seekable output in memory: the FLV muxer goes back to fill in the duration and size.
struct MemoryOutput {
    std::vector<std::uint8_t> bytes;
    // Position of the next write. It can lie before the end of bytes, after a seek back, or past
    // it.
    std::int64_t at = 0;

    static int write(void* opaque, std::uint8_t* data, int size) {
        auto* out = static_cast<MemoryOutput*>(opaque);
        // Grows the buffer only when the write passes its end, so rewriting a header field after a
        // seek back leaves the later bytes in place. With 100 bytes stored and at = 10, writing 8
        // keeps the size at 100 and moves at to 18.
        const auto end = static_cast<std::size_t>(out->at) + static_cast<std::size_t>(size);
        if (end > out->bytes.size()) out->bytes.resize(end);
        std::memcpy(out->bytes.data() + out->at, data, static_cast<std::size_t>(size));
        out->at += size;
        return size;
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* out = static_cast<MemoryOutput*>(opaque);
        const auto size = static_cast<std::int64_t>(out->bytes.size());
        // A size query must answer without moving the position. It is tested first because
        // AVSEEK_SIZE is a flag of its own, not one of the three seek origins.
        if (whence & AVSEEK_SIZE) return size;
        // SEEK_SET is the case left when neither test below matches, so the offset stands as an
        // absolute position.
        std::int64_t to = offset;
        if ((whence & 3) == SEEK_CUR) to = out->at + offset;
        if ((whence & 3) == SEEK_END) to = size + offset;
        if (to < 0) return -1;
        out->at = to;
        return to;
    }
};

// Everything the encoding holds, freed in one place whatever happens.
struct Encoding {
    // The I/O context keeps a pointer to this member, so an Encoding must stay where it was built
    // while io is in use.
    MemoryOutput output;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both streams belong to format and go with it, which is why the destructor does not free
    // them.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    ~Encoding() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The buffer is freed through io because libavformat may have replaced the one passed in
        // at creation. The format context does not free an I/O context supplied by its user.
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        avformat_free_context(format);
    }
};

// FFmpeg reports failure as a negative code; zero and positive values pass.
void check(int code, const char* what) {
    if (code < 0) throw std::runtime_error(std::string("film encoding: ") + what);
}

// Has to run after every frame sent, since an encoder may give back no packet, one or several for
// it. Timestamps go from the codec's units to the stream's, which the muxer may change when it
// writes the header: FLV counts milliseconds, so picture 10 at 25 fps becomes 400.
void drain(Encoding& e, AVCodecContext* codec, AVStream* stream) {
    while (avcodec_receive_packet(codec, e.packet) == 0) {
        av_packet_rescale_ts(e.packet, codec->time_base, stream->time_base);
        e.packet->stream_index = stream->index;
        check(av_interleaved_write_frame(e.format, e.packet), "writing a packet");
    }
}

void openVideo(Encoding& e, const FilmSpec& spec) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
    if (!codec) throw std::runtime_error("FFmpeg has no FLV1 encoder");
    e.video = avcodec_alloc_context3(codec);
    e.video->width = spec.width;
    e.video->height = spec.height;
    // One tick is one picture, which lets writePicture use the picture index as its timestamp.
    e.video->time_base = AVRational{1, spec.fps};
    e.video->framerate = AVRational{spec.fps, 1};
    e.video->pix_fmt = AV_PIX_FMT_YUV420P;
    // The longest gap between key frames is as many pictures as one second holds.
    e.video->gop_size = spec.fps;
    e.video->thread_count = 1;
    // The QSCALE flag makes the encoder take global_quality as a fixed quantiser instead of aiming
    // at a bit rate.
    e.video->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
    e.video->global_quality = FF_QP2LAMBDA * 2;  // fine quantiser: clean edges on flat colours
    check(avcodec_open2(e.video, codec, nullptr), "opening the picture encoder");
    e.videoStream = avformat_new_stream(e.format, nullptr);
    // The parameters are copied after the codec is opened, because opening fills in values the
    // container needs.
    check(avcodec_parameters_from_context(e.videoStream->codecpar, e.video), "picture stream");
    e.videoStream->time_base = e.video->time_base;
}

void openAudio(Encoding& e) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libmp3lame");
    if (!codec) throw std::runtime_error("FFmpeg has no libmp3lame encoder");
    e.audio = avcodec_alloc_context3(codec);
    e.audio->bit_rate = 96000;
    e.audio->sample_rate = kSampleRate;
    e.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    e.audio->time_base = AVRational{1, kSampleRate};
    e.audio->flags |= AV_CODEC_FLAG_BITEXACT;
    av_channel_layout_default(&e.audio->ch_layout, 1);
    check(avcodec_open2(e.audio, codec, nullptr), "opening the sound encoder");
    e.audioStream = avformat_new_stream(e.format, nullptr);
    check(avcodec_parameters_from_context(e.audioStream->codecpar, e.audio), "sound stream");
    e.audioStream->time_base = e.audio->time_base;
}

void writePicture(Encoding& e, const core::Image& image, int index) {
    // Drops the frame's hold on the last buffer and clears its fields. The encoder may still refer
    // to that buffer, so each picture gets a new one.
    av_frame_unref(e.frame);
    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = e.video->width;
    e.frame->height = e.video->height;
    check(av_frame_get_buffer(e.frame, 0), "a picture buffer");
    // The cached converter is reused while the sizes stay the same and rebuilt when they change. A
    // picture of another size than the film is scaled to fit.
    e.scaler = sws_getCachedContext(e.scaler, image.width, image.height, AV_PIX_FMT_RGBA,
                                    e.video->width, e.video->height, AV_PIX_FMT_YUV420P,
                                    SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr,
                                    nullptr);
    if (!e.scaler) throw std::runtime_error("film encoding: no picture converter");
    const std::uint8_t* src[4] = {image.rgba.data(), nullptr, nullptr, nullptr};
    const int stride[4] = {image.width * 4, 0, 0, 0};
    sws_scale(e.scaler, src, stride, 0, image.height, e.frame->data, e.frame->linesize);
    e.frame->pts = index;
    check(avcodec_send_frame(e.video, e.frame), "encoding a picture");
    drain(e, e.video, e.videoStream);
}

void writeSound(Encoding& e, const Audio& audio) {
    // The MP3 encoder wants blocks of a fixed length; 1152 stands in when it names none.
    const int frameSize = e.audio->frame_size > 0 ? e.audio->frame_size : 1152;
    std::int64_t pts = 0;
    for (std::size_t pos = 0; pos < audio.samples.size();
         pos += static_cast<std::size_t>(frameSize)) {
        av_frame_unref(e.frame);
        e.frame->nb_samples = frameSize;
        e.frame->format = AV_SAMPLE_FMT_FLTP;
        e.frame->sample_rate = kSampleRate;
        check(av_channel_layout_copy(&e.frame->ch_layout, &e.audio->ch_layout), "layout");
        check(av_frame_get_buffer(e.frame, 0), "a sound buffer");
        auto* dst = reinterpret_cast<float*>(e.frame->data[0]);
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(frameSize), audio.samples.size() - pos);
        std::memcpy(dst, audio.samples.data() + pos, n * sizeof(float));
        // Pads the last block with silence. For 3000 samples in blocks of 1152, the third block
        // copies 696 and zeroes 456.
        std::fill(dst + n, dst + frameSize, 0.0f);
        e.frame->pts = pts;
        pts += frameSize;
        check(avcodec_send_frame(e.audio, e.frame), "encoding sound");
        drain(e, e.audio, e.audioStream);
    }
    // A null frame ends the stream and makes the encoder release the packets it still holds.
    check(avcodec_send_frame(e.audio, nullptr), "flushing sound");
    drain(e, e.audio, e.audioStream);
}

}  // namespace

std::vector<std::uint8_t> encodeFlv(const FilmSpec& spec) {
    // Sizes must be even because YUV 4:2:0 stores colour at half the width and height.
    if (spec.width <= 0 || spec.height <= 0 || spec.width % 2 || spec.height % 2 || spec.fps <= 0 ||
        spec.frames <= 0 || !spec.frame)
        throw std::runtime_error("film encoding: bad film description");
    Encoding e;
    check(avformat_alloc_output_context2(&e.format, nullptr, "flv", nullptr), "the FLV muxer");
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    // The streams must exist before the header is written, and openAudio is skipped for a silent
    // film, leaving e.audio null.
    openVideo(e, spec);
    if (!spec.audio.samples.empty()) openAudio(e);
    constexpr int kBufferSize = 64 * 1024;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
    if (!buffer) throw std::runtime_error("film encoding: out of memory");
    e.io = avio_alloc_context(buffer, kBufferSize, 1, &e.output, nullptr, &MemoryOutput::write,
                              &MemoryOutput::seek);
    // Until io exists nothing else owns the buffer, so this path frees it by hand.
    if (!e.io) {
        av_free(buffer);
        throw std::runtime_error("film encoding: out of memory");
    }
    e.format->pb = e.io;
    check(avformat_write_header(e.format, nullptr), "the FLV header");
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.frame || !e.packet) throw std::runtime_error("film encoding: out of memory");
    // The sound goes first: the muxer interleaves by time.
    if (e.audio) writeSound(e, spec.audio);
    for (int i = 0; i < spec.frames; ++i) {
        const core::Image image = spec.frame(i);
        if (image.empty()) throw std::runtime_error("film encoding: an empty picture");
        writePicture(e, image, i);
    }
    check(avcodec_send_frame(e.video, nullptr), "flushing pictures");
    drain(e, e.video, e.videoStream);
    check(av_write_trailer(e.format), "the FLV trailer");
    // Bytes still in the I/O buffer must reach output before its vector is moved out.
    avio_flush(e.io);
    return std::move(e.output.bytes);
}

}  // namespace assetgen
