/*
 * Builds the audio that the sound tests work on, in memory: sine tones, WAV images written byte by
 * byte, compressed files made with libavcodec and libavformat, and ready sounds whose sample
 * values are easy to predict. Tones are plain interleaved samples that the two file builders turn
 * into bytes, which a test can decode directly or write into a temporary folder.
 */
#include "tests/platform/sound/fixtures.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace sound_test {

std::vector<std::int16_t> tone(int sampleRate, int channels, double seconds, double hz,
                               double amplitude) {
    // A fraction of a frame is dropped; 0.25 s at 44100 Hz gives 11025 frames.
    auto frames = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        double v =
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate);
        for (int c = 0; c < channels; ++c) {
            // Scaling by 32767 keeps an amplitude of 1.0 within 16 bits. Every channel gets the
            // same value.
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(std::lround(v * 32767.0));
        }
    }
    return out;
}

namespace {
// Lowest byte first, as WAV wants it whatever the machine's own byte order.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> wavBytes(int sampleRate, int channels,
                                   const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> b;
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // data.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, static_cast<std::uint16_t>(channels));
    put32(b, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second; 44100 Hz stereo gives 176400.
    put32(b, static_cast<std::uint32_t>(sampleRate * channels * 2));
    put16(b, static_cast<std::uint16_t>(channels * 2));
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::int16_t s : samples) put16(b, static_cast<std::uint16_t>(s));
    return b;
}

std::vector<std::uint8_t> encodedBytes(const std::string& encoder, const std::string& container,
                                       int sampleRate, const std::vector<std::int16_t>& stereo) {
    std::vector<std::uint8_t> result;
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.c_str());
    if (codec == nullptr) return result;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    ctx->sample_rate = sampleRate;
    AVChannelLayout layout = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&ctx->ch_layout, &layout);
    ctx->bit_rate = 128000;
    ctx->time_base = {1, sampleRate};
    AVFormatContext* fmt = nullptr;
    avformat_alloc_output_context2(&fmt, nullptr, container.c_str(), nullptr);
    // This has to be set before the encoder opens, because it decides then whether its headers go
    // into the extradata or the stream.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        avformat_free_context(fmt);
        return result;
    }
    AVStream* st = avformat_new_stream(fmt, nullptr);
    // Copied after opening, so that the extradata the encoder made reaches the container.
    avcodec_parameters_from_context(st->codecpar, ctx);
    st->time_base = {1, sampleRate};
    if (avio_open_dyn_buf(&fmt->pb) < 0 || avformat_write_header(fmt, nullptr) < 0) {
        if (fmt->pb != nullptr) {
            std::uint8_t* unused = nullptr;
            // Closing frees the memory writer and hands over its bytes, which must be freed
            // separately even when unwanted.
            avio_close_dyn_buf(fmt->pb, &unused);
            av_free(unused);
        }
        avcodec_free_context(&ctx);
        avformat_free_context(fmt);
        return result;
    }

    AVPacket* pkt = av_packet_alloc();
    // Moves finished packets into the container until the encoder wants more input or has ended.
    // Writing takes over the packet's data, so one packet serves for all.
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, pkt) == 0) {
            // Writing the header may have replaced the stream's time base, so timestamps are
            // converted from the encoder's.
            av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(fmt, pkt);
        }
    };
    // A frame size of 0 means the encoder accepts any number of samples, so 1024 will do.
    int frameSize = ctx->frame_size > 0 ? ctx->frame_size : 1024;
    std::size_t frames = stereo.size() / 2;
    AVFrame* frame = av_frame_alloc();
    for (std::size_t at = 0; at < frames; at += static_cast<std::size_t>(frameSize)) {
        // The last frame may be short: 44100 frames in steps of 1152 leave 324.
        int n = static_cast<int>(
            std::min<std::size_t>(static_cast<std::size_t>(frameSize), frames - at));
        frame->nb_samples = n;
        frame->format = ctx->sample_fmt;
        frame->sample_rate = sampleRate;
        av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
        av_frame_get_buffer(frame, 0);
        for (int c = 0; c < 2; ++c) {
            // The format is planar: each side has its own array of floats, so the interleaved
            // input is split here.
            auto* dst = reinterpret_cast<float*>(frame->data[c]);
            for (int i = 0; i < n; ++i)
                dst[i] =
                    stereo[(at + static_cast<std::size_t>(i)) * 2 + static_cast<std::size_t>(c)] /
                    32768.0f;
        }
        // With a time base of one sample, the timestamp is the frame's first sample number.
        frame->pts = static_cast<std::int64_t>(at);
        avcodec_send_frame(ctx, frame);
        // This drops our reference and resets the fields, which is why each round sets them again.
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder to give out the packets it still holds back.
    avcodec_send_frame(ctx, nullptr);
    drain();
    // The trailer also writes out packets still queued for interleaving, so it comes before the
    // buffer is closed.
    av_write_trailer(fmt);
    std::uint8_t* buffer = nullptr;
    int size = avio_close_dyn_buf(fmt->pb, &buffer);
    fmt->pb = nullptr;
    result.assign(buffer, buffer + size);
    av_free(buffer);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_free_context(fmt);
    return result;
}

std::shared_ptr<const sound::Sound> constant(std::int64_t frames, std::int16_t value) {
    return sound::Sound::fromSamples(
        std::vector<std::int16_t>(static_cast<std::size_t>(frames * 2), value));
}

// Values stay equal to the frame number up to frame 32767, the largest 16-bit value.
std::shared_ptr<const sound::Sound> ramp(std::int64_t frames) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames * 2));
    for (std::int64_t i = 0; i < frames; ++i) {
        s[static_cast<std::size_t>(i * 2)] = static_cast<std::int16_t>(i);
        s[static_cast<std::size_t>(i * 2 + 1)] = static_cast<std::int16_t>(i);
    }
    return sound::Sound::fromSamples(std::move(s));
}

TempDir::TempDir() {
    // mkdtemp overwrites the six X characters in place, so it needs a string it may change.
    std::string tmpl = (std::filesystem::temp_directory_path() / "vardel2-sound-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace sound_test
