/*
 * Turns mono float samples into the bytes of a WAV or MP3 file, held in memory. The WAV is written
 * by hand as a header followed by 16-bit samples, while the MP3 goes through FFmpeg's encoder
 * frame by frame.
 */
#include "tools/assetgen/src/audio_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace assetgen {
namespace {

// WAV numbers are little-endian, so the lowest byte goes first: 0x12345678 is stored as 78 56 34
// 12.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Audio& audio) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte chunk header, hence 36 rather than 44.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kSampleRate);
    put32(b, kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (float s : audio.samples) {
        // Clamping first keeps loud samples from wrapping around in 16 bits. 0.5 becomes 16384,
        // and -1 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return b;
}

std::vector<std::uint8_t> encodeMp3(const Audio& audio) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libmp3lame");
    if (!codec) throw std::runtime_error("FFmpeg has no libmp3lame encoder");
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::vector<std::uint8_t> out;
    // These are raw FFmpeg objects, so each exit after this point has to call cleanup before it
    // throws or returns.
    auto cleanup = [&] {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    };
    ctx->bit_rate = 128000;
    ctx->sample_rate = kSampleRate;
    ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    ctx->flags |= AV_CODEC_FLAG_BITEXACT;
    av_channel_layout_default(&ctx->ch_layout, 1);
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        cleanup();
        throw std::runtime_error("libmp3lame did not open");
    }
    // The encoder sets frame_size when it opens, so it can only be read here.
    const int frameSize = ctx->frame_size > 0 ? ctx->frame_size : 1152;
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            out.insert(out.end(), packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    std::int64_t pts = 0;
    for (std::size_t pos = 0; pos < audio.samples.size(); pos += frameSize) {
        // av_frame_unref at the end of each pass resets these fields, so they are set again for
        // every frame.
        frame->nb_samples = frameSize;
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = kSampleRate;
        av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
        if (av_frame_get_buffer(frame, 0) < 0 || av_frame_make_writable(frame) < 0) {
            cleanup();
            throw std::runtime_error("no memory for an audio frame");
        }
        auto* dst = reinterpret_cast<float*>(frame->data[0]);
        const std::size_t n = std::min<std::size_t>(frameSize, audio.samples.size() - pos);
        std::memcpy(dst, audio.samples.data() + pos, n * sizeof(float));
        // Pads the last frame with silence. With 1152-sample frames, 3000 samples make three
        // frames, the last holding 696 samples and 456 zeros.
        std::fill(dst + n, dst + frameSize, 0.0f);
        frame->pts = pts;
        pts += frameSize;
        if (avcodec_send_frame(ctx, frame) < 0) {
            cleanup();
            throw std::runtime_error("libmp3lame refused a frame");
        }
        av_frame_unref(frame);
        // Taking out finished packets after each frame leaves the encoder ready to accept the next
        // one.
        drain();
    }
    // A null frame signals the end of input. The encoder then releases the packets it was holding
    // back, and without this second drain the end of the sound would be lost.
    avcodec_send_frame(ctx, nullptr);
    drain();
    cleanup();
    return out;
}

}  // namespace assetgen
