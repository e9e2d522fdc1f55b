// FFmpeg decoding of whole sound files into the mixer's format.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/sound/sound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace sound {
namespace {

// Sane limits: a sound file of at most 256 MB, decoding to at most 30 minutes of audio.
constexpr std::int64_t kMaxInputBytes = 256LL * 1024 * 1024;
constexpr std::int64_t kMaxFrames = 30LL * 60 * Sound::kSampleRate;
constexpr int kIoBufferSize = 64 * 1024;
// What a sound file may declare: anything outside is a damaged or hostile header, refused
// before a decoder or resampler is set up for it.
constexpr int kMaxChannels = 8;
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;
constexpr std::int64_t kMaxSeconds = 30LL * 60;

// Why a stream's declared format is refused ("" when it is acceptable). A value of 0 is not
// declared yet (compressed formats tell it only once probed).
std::string refusedFormat(int channels, int sampleRate, bool mustBeDeclared) {
    if (channels > kMaxChannels || channels < 0 || (mustBeDeclared && channels == 0)) {
        return std::to_string(channels) + " channels (at most " + std::to_string(kMaxChannels) +
               ")";
    }
    if (sampleRate > kMaxSampleRate || sampleRate < 0 ||
        ((mustBeDeclared || sampleRate != 0) && sampleRate < kMinSampleRate)) {
        return "a sample rate of " + std::to_string(sampleRate) + " Hz (from " +
               std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + ")";
    }
    return "";
}

std::string ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Reads from bytes in memory for libavformat.
struct MemoryInput {
    std::span<const std::uint8_t> bytes;
    std::int64_t offset = 0;

    static int read(void* opaque, std::uint8_t* buffer, int size) {
        auto* in = static_cast<MemoryInput*>(opaque);
        std::int64_t left = static_cast<std::int64_t>(in->bytes.size()) - in->offset;
        if (left <= 0) return AVERROR_EOF;
        int n = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, in->bytes.data() + in->offset, static_cast<std::size_t>(n));
        in->offset += n;
        return n;
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* in = static_cast<MemoryInput*>(opaque);
        auto size = static_cast<std::int64_t>(in->bytes.size());
        if (whence & AVSEEK_SIZE) return size;
        std::int64_t to = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                to = offset;
                break;
            case SEEK_CUR:
                to = in->offset + offset;
                break;
            case SEEK_END:
                to = size + offset;
                break;
            default:
                return -1;
        }
        if (to < 0 || to > size) return -1;
        in->offset = to;
        return to;
    }
};

// Owns every FFmpeg object of one decode.
struct Decode {
    MemoryInput memory;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    std::vector<std::int16_t> out;
    std::string name;

    ~Decode() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    bool fail(const std::string& what) {
        core::Log::error("sound: " + name + ": " + what);
        return false;
    }

    // Refuses a file whose header declares an absurd format or length, before anything is
    // decoded or resampled.
    bool headerIsSane(bool probed) {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* p = format->streams[i]->codecpar;
            if (p->codec_type != AVMEDIA_TYPE_AUDIO) continue;
            std::string why = refusedFormat(p->ch_layout.nb_channels, p->sample_rate, false);
            if (!why.empty()) return fail("the header declares " + why);
        }
        // A length guessed from the bit rate alone is no declaration; the decoded length is
        // bounded anyway.
        if (probed && format->duration != AV_NOPTS_VALUE &&
            format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE &&
            format->duration > kMaxSeconds * AV_TIME_BASE) {
            return fail("the header declares more than 30 minutes");
        }
        return true;
    }

    bool open() {
        if (!headerIsSane(false)) return false;
        int rc = avformat_find_stream_info(format, nullptr);
        if (rc < 0) return fail("no stream information (" + ffmpegError(rc) + ")");
        if (!headerIsSane(true)) return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || decoder == nullptr) return fail("no audio stream");
        codec = avcodec_alloc_context3(decoder);
        if (codec == nullptr) return fail("out of memory");
        rc = avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
        if (rc < 0) return fail("bad codec parameters (" + ffmpegError(rc) + ")");
        rc = avcodec_open2(codec, decoder, nullptr);
        if (rc < 0) return fail("decoder does not open (" + ffmpegError(rc) + ")");
        if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) {
            return fail("no sample rate or channels");
        }
        std::string why = refusedFormat(codec->ch_layout.nb_channels, codec->sample_rate, true);
        if (!why.empty()) return fail("the stream has " + why);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return packet != nullptr && frame != nullptr ? true : fail("out of memory");
    }

    bool makeResampler() {
        AVChannelLayout in{};
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&in, codec->ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&in, &codec->ch_layout) < 0) {
            return fail("bad channel layout");
        }
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        int rc = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, Sound::kSampleRate,
                                     &in, codec->sample_fmt, codec->sample_rate, 0, nullptr);
        bool mono = in.nb_channels == 1;
        av_channel_layout_uninit(&in);
        if (rc < 0) return fail("no resampler for this format");
        // Mono plays at full level on both sides (the default matrix lowers it by 3 dB).
        const double monoToStereo[2] = {1.0, 1.0};
        if (mono && swr_set_matrix(resampler, monoToStereo, 1) < 0) return fail("no mono matrix");
        if (swr_init(resampler) < 0) return fail("no resampler for this format");
        return true;
    }

    // Converts one decoded frame (or, with null, what the resampler still holds).
    bool convert(const AVFrame* input) {
        if (resampler == nullptr && !makeResampler()) return false;
        int inSamples = input ? input->nb_samples : 0;
        int room = swr_get_out_samples(resampler, inSamples);
        if (room < 0) return fail("resampler failed");
        if (room == 0) return true;
        std::size_t at = out.size();
        if (static_cast<std::int64_t>(at / 2) + room > kMaxFrames) {
            return fail("longer than 30 minutes");
        }
        out.resize(at + static_cast<std::size_t>(room) * 2);
        auto* dst = reinterpret_cast<std::uint8_t*>(out.data() + at);
        int got = swr_convert(
            resampler, &dst, room,
            input ? const_cast<const std::uint8_t**>(input->extended_data) : nullptr, inSamples);
        if (got < 0) {
            out.resize(at);
            return fail("resampling failed (" + ffmpegError(got) + ")");
        }
        out.resize(at + static_cast<std::size_t>(got) * 2);
        return true;
    }

    // Takes every frame the decoder has ready.
    bool drain() {
        for (;;) {
            int rc = avcodec_receive_frame(codec, frame);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return fail("decoding failed (" + ffmpegError(rc) + ")");
            bool ok = convert(frame);
            av_frame_unref(frame);
            if (!ok) return false;
        }
    }

    bool run() {
        if (!open()) return false;
        int badPackets = 0;
        for (;;) {
            int rc = av_read_frame(format, packet);
            if (rc == AVERROR_EOF) break;
            if (rc < 0) {
                if (rc == AVERROR(EAGAIN)) continue;
                break;  // a damaged tail ends the sound where it is
            }
            if (packet->stream_index == stream) {
                rc = avcodec_send_packet(codec, packet);
                // A damaged packet is skipped; a file of nothing else is no sound.
                if (rc < 0 && rc != AVERROR(EAGAIN) && ++badPackets > 1000) {
                    av_packet_unref(packet);
                    return fail("too many damaged packets");
                }
            }
            av_packet_unref(packet);
            if (!drain()) return false;
        }
        avcodec_send_packet(codec, nullptr);
        if (!drain()) return false;
        if (resampler != nullptr && !convert(nullptr)) return false;
        if (out.empty()) return fail("no audio decoded");
        return true;
    }
};

// FFmpeg's own warnings (timestamps of skipped samples and the like) are noise here; every
// failure is reported by the decoder itself.
void quietFfmpeg() {
    static const bool once = [] {
        if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)once;
}

std::shared_ptr<const Sound> finish(Decode& d) {
    if (!d.run()) return nullptr;
    d.out.shrink_to_fit();
    return std::make_shared<const Sound>(std::move(d.out));
}

}  // namespace

std::shared_ptr<const Sound> Sound::fromSamples(std::vector<std::int16_t> interleaved) {
    if (interleaved.size() % kChannels != 0) interleaved.pop_back();
    return std::make_shared<const Sound>(std::move(interleaved));
}

std::shared_ptr<const Sound> Sound::decode(std::span<const std::uint8_t> bytes,
                                           std::string_view name) {
    quietFfmpeg();
    Decode d;
    d.name = std::string(name);
    if (bytes.empty()) return d.fail("empty"), nullptr;
    if (static_cast<std::int64_t>(bytes.size()) > kMaxInputBytes) {
        return d.fail("larger than 256 MB"), nullptr;
    }
    d.memory.bytes = bytes;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (buffer == nullptr) return d.fail("out of memory"), nullptr;
    d.io = avio_alloc_context(buffer, kIoBufferSize, 0, &d.memory, &MemoryInput::read, nullptr,
                              &MemoryInput::seek);
    if (d.io == nullptr) {
        av_free(buffer);
        return d.fail("out of memory"), nullptr;
    }
    d.format = avformat_alloc_context();
    if (d.format == nullptr) return d.fail("out of memory"), nullptr;
    d.format->pb = d.io;
    d.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A 16-bit PCM WAV stream is sniffed for compressed audio mislabelled as PCM; by default
    // FFmpeg runs every prober over up to 32 growing reads of it (most of a short sound's
    // decoding time). The first packet is enough to recognise such a stream.
    d.format->max_probe_packets = 1;
    // Sound files only: playlist and concatenation formats would open other files or URLs
    // named inside the bytes.
    d.format->format_whitelist = av_strdup("mp3,wav,ogg");
    if (d.format->format_whitelist == nullptr) return d.fail("out of memory"), nullptr;
    int rc = avformat_open_input(&d.format, nullptr, nullptr, nullptr);
    if (rc < 0) return d.fail("not a sound file (" + ffmpegError(rc) + ")"), nullptr;
    return finish(d);
}

std::shared_ptr<const Sound> Sound::load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        core::Log::error("sound: " + path.string() + ": cannot be opened");
        return nullptr;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > static_cast<std::uintmax_t>(kMaxInputBytes)) {
        core::Log::error("sound: " + path.string() + ": unreadable or larger than 256 MB");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 &&
        !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        core::Log::error("sound: " + path.string() + ": read failed");
        return nullptr;
    }
    return decode(bytes, path.string());
}

}  // namespace sound
