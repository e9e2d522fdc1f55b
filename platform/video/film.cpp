// FFmpeg demuxing and decoding of splash films.
#include "platform/video/film.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <system_error>

#include "platform/classic/bitmap.h"
#include "platform/core/log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace video {
namespace {

constexpr int kMaxAudioChannels = 8;
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;
// Ten minutes at the mixer's rate, counted in stereo frames rather than single samples; convert()
// halves the vector's size before comparing.
constexpr std::int64_t kMaxAudioFrames = 10LL * 60 * sound::Sound::kSampleRate;

std::string ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Turns a stream timestamp into seconds: 40 in a time base of 1/1000 gives 0.04. A missing
// timestamp gives -1, and readAll() takes any negative result as a cue to try the next source of a
// time.
double seconds(std::int64_t ts, AVRational base) {
    if (ts == AV_NOPTS_VALUE) return -1;
    return static_cast<double>(ts) * av_q2d(base);
}

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ResamplerCloser {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerCloser>;

// Gives an opened decoder, or null when the codec is unknown or a step fails. The stream's
// parameters must be copied in before avcodec_open2(), because they carry the setup data some
// codecs need to open.
CodecPtr openDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) return nullptr;
    ctx->thread_count = 1;  // the same pictures on every machine
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
    return ctx;
}

// Decodes the whole audio track into the mixer's format; null when there is none or it fails.
class AudioTrack {
  public:
    // Checks the declared format before any decoder is made. After false the track must not be
    // fed: codec_ may already be set while the resampler is missing.
    bool open(const AVStream* stream) {
        const AVCodecParameters* par = stream->codecpar;
        if (par->ch_layout.nb_channels < 1 || par->ch_layout.nb_channels > kMaxAudioChannels ||
            par->sample_rate < kMinSampleRate || par->sample_rate > kMaxSampleRate)
            return false;
        codec_ = openDecoder(stream);
        if (!codec_) return false;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* swr = nullptr;
        if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, sound::Sound::kSampleRate,
                                &codec_->ch_layout, codec_->sample_fmt, codec_->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        resampler_.reset(swr);
        frame_.reset(av_frame_alloc());
        return frame_ != nullptr;
    }

    // Takes packets in file order, and a null packet to drain the decoder at the end. A failed
    // conversion sticks in failed_, so later calls do nothing and finish() gives no sound.
    bool feed(const AVPacket* packet) {
        if (!codec_ || failed_) return false;
        if (avcodec_send_packet(codec_.get(), packet) < 0) return true;  // skip a bad packet
        while (avcodec_receive_frame(codec_.get(), frame_.get()) >= 0) {
            if (!convert(frame_.get())) failed_ = true;
            av_frame_unref(frame_.get());
        }
        return !failed_;
    }

    // Call once, after the last packet: it drains the decoder and moves the samples out.
    std::shared_ptr<const sound::Sound> finish() {
        if (!codec_ || failed_) return nullptr;
        feed(nullptr);
        if (failed_ || samples_.empty()) return nullptr;
        return sound::Sound::fromSamples(std::move(samples_));
    }

  private:
    bool convert(const AVFrame* frame) {
        // This is an upper bound that counts samples the resampler holds back, so the vector is
        // grown to it and cut afterwards. With 2000 values stored, a bound of 1100 frames grows it
        // to 4200; 1024 frames delivered cut it to 4048.
        const int out = swr_get_out_samples(resampler_.get(), frame->nb_samples);
        if (out < 0) return false;
        const std::size_t at = samples_.size();
        if (static_cast<std::int64_t>(at / 2) + out > kMaxAudioFrames) return false;
        samples_.resize(at + static_cast<std::size_t>(out) * 2);
        std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(samples_.data() + at);
        const int got =
            swr_convert(resampler_.get(), &dst, out,
                        const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        if (got < 0) return false;
        samples_.resize(at + static_cast<std::size_t>(got) * 2);
        return true;
    }

    CodecPtr codec_;
    ResamplerPtr resampler_;
    FramePtr frame_;
    std::vector<std::int16_t> samples_;
    bool failed_ = false;
};

}  // namespace

// Decoding state kept between decodeUpTo() calls. Video frames often build on earlier ones, so the
// decoder has to live as long as the film and see the packets in order.
struct Film::Codec {
    CodecPtr decoder;
    FramePtr frame;  // receives
    FramePtr last;   // the newest frame received
    PacketPtr packet;
    SwsContext* scaler = nullptr;
    std::size_t next = 0;  // the next packet to send
    ~Codec() { sws_freeContext(scaler); }
};

// Defined here because destroying codec_ needs the complete Codec type, which the header only
// declares.
Film::Film() = default;
Film::~Film() = default;

std::unique_ptr<Film> Film::open(const std::filesystem::path& file, Error& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = Error::NotFound;
        return nullptr;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > static_cast<std::uintmax_t>(kMaxFileBytes)) {
        core::Log::error("Film " + file.string() + " is too large or unreadable");
        error = Error::Unreadable;
        return nullptr;
    }
    std::unique_ptr<Film> film(new Film());
    if (!film->readAll(file)) {
        error = Error::Unreadable;
        return nullptr;
    }
    error = Error::None;
    return film;
}

// Demuxes the whole file in one pass: video packets are copied for later, audio is decoded at
// once. On false the film may be partly filled, and open() throws it away.
bool Film::readAll(const std::filesystem::path& file) {
    // Damaged films are reported once by the caller, not by FFmpeg's own chatter.
    if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_ERROR);
    const std::string name = file.string();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", "flv", 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const int opened =
        avformat_open_input(&raw, name.c_str(), av_find_input_format("flv"), &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (opened < 0) {
        core::Log::error("Film " + name + " does not open: " + ffmpegError(opened));
        return false;
    }
    // Owned only from here: a failed avformat_open_input() has already freed the context.
    FormatPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        core::Log::error("Film " + name + " has no readable streams");
        return false;
    }
    const int videoIndex =
        av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
        core::Log::error("Film " + name + " has no picture");
        return false;
    }
    const AVStream* videoStream = format->streams[videoIndex];
    width_ = videoStream->codecpar->width;
    height_ = videoStream->codecpar->height;
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide) {
        core::Log::error("Film " + name + " has an unusable picture size");
        return false;
    }
    auto codec = std::make_unique<Codec>();
    codec->decoder = openDecoder(videoStream);
    codec->frame.reset(av_frame_alloc());
    codec->last.reset(av_frame_alloc());
    codec->packet.reset(av_packet_alloc());
    if (!codec->decoder || !codec->frame || !codec->last || !codec->packet) {
        core::Log::error("Film " + name + ": its picture codec is not supported");
        return false;
    }

    AudioTrack audio;
    const int audioIndex =
        av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const bool hasAudio = audioIndex >= 0 && audio.open(format->streams[audioIndex]);
    if (audioIndex >= 0 && !hasAudio)
        core::Log::error("Film " + name + ": its sound does not decode");

    const AVRational fps =
        av_guess_frame_rate(format.get(), const_cast<AVStream*>(videoStream), nullptr);
    // Fills gaps in the timestamps and gives the last frame its length; 25 frames a second give
    // 0.04 s, also used when the rate is unknown.
    const double frameLength = fps.num > 0 && fps.den > 0 ? av_q2d(av_inv_q(fps)) : 1.0 / 25;
    PacketPtr packet(av_packet_alloc());
    // A read error ends the loop just as the end of the file does, so packets read before it are
    // kept.
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == videoIndex) {
            if (packets_.size() >= static_cast<std::size_t>(kMaxFrames)) {
                core::Log::error("Film " + name + " has too many frames");
                return false;
            }
            Packet p;
            // Presentation time first, then decoding time, then one frame length after the
            // previous packet: 0.40 becomes 0.44 at 25 frames a second.
            double t = seconds(packet->pts, videoStream->time_base);
            if (t < 0) t = seconds(packet->dts, videoStream->time_base);
            if (t < 0 || !std::isfinite(t))
                t = packets_.empty() ? 0 : packets_.back().time + frameLength;
            p.time = t;
            p.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            p.data.assign(packet->data, packet->data + packet->size);
            packets_.push_back(std::move(p));
        } else if (hasAudio && packet->stream_index == audioIndex) {
            audio.feed(packet.get());
        }
        av_packet_unref(packet.get());
    }
    if (packets_.empty()) {
        core::Log::error("Film " + name + " has no frames");
        return false;
    }
    // Times relative to the first frame, never going backwards.
    const double first = packets_.front().time;
    // FilmPlayer's search for the due frame stops at the first later time, so the order matters.
    // Times 0.08, 0.04, 0.16 become 0, 0, 0.08.
    double last = 0;
    for (auto& p : packets_) {
        p.time = std::max(last, p.time - first);
        last = p.time;
    }
    duration_ = packets_.back().time + frameLength;
    if (hasAudio) sound_ = audio.finish();
    // Fifty frames at 25 a second end at 1.96 + 0.04 = 2.0 s; a sound of 2300 ms stretches the
    // film to 2.3 s.
    if (sound_) duration_ = std::max(duration_, sound_->lengthMs() / 1000.0);
    codec_ = std::move(codec);
    return true;
}

bool Film::decodeUpTo(std::size_t i, classic::Video& video) {
    // Each index is accepted once and only in rising order, since the decoder is never wound back.
    if (!codec_ || i >= packets_.size() || (decoded_ && i <= *decoded_)) return false;
    Codec& c = *codec_;
    bool got = false;
    while (c.next <= i) {
        const Packet& p = packets_[c.next++];
        // The packet borrows the stored bytes for this one call. It has no buffer reference, so
        // FFmpeg copies what it needs, and the pointer is cleared right after.
        c.packet->data = const_cast<std::uint8_t*>(p.data.data());
        c.packet->size = static_cast<int>(p.data.size());
        const int sent = avcodec_send_packet(c.decoder.get(), c.packet.get());
        c.packet->data = nullptr;
        c.packet->size = 0;
        if (sent < 0) continue;
        while (avcodec_receive_frame(c.decoder.get(), c.frame.get()) >= 0) {
            // av_frame_move_ref() overwrites its destination without releasing it, so the old
            // picture goes first.
            av_frame_unref(c.last.get());
            av_frame_move_ref(c.last.get(), c.frame.get());
            got = true;
        }
    }
    // Set even when no picture came out: the packets are spent, and asking for i again could not
    // produce one.
    decoded_ = i;
    const AVFrame* f = c.last.get();
    if (!got || f->width <= 0 || f->height <= 0 || f->width > kMaxSide || f->height > kMaxSide)
        return false;
    // Straight-alpha ARGB words, as the classic bitmaps hold them.
    constexpr AVPixelFormat kArgbWords =
        std::endian::native == std::endian::little ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;
    // Reuses the scaler while size and format stay the same, otherwise frees it and makes a new
    // one. Sizes come from the decoded frame, which may differ from the container's; equal input
    // and output sizes leave only the pixel conversion.
    c.scaler = sws_getCachedContext(c.scaler, f->width, f->height,
                                    static_cast<AVPixelFormat>(f->format), f->width, f->height,
                                    kArgbWords, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!c.scaler) return false;
    classic::BitmapData& target = video.frameBuffer(f->width, f->height);
    std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(target.mutablePixels()), nullptr,
                            nullptr, nullptr};
    int stride[4] = {f->width * 4, 0, 0, 0};
    sws_scale(c.scaler, f->data, f->linesize, 0, f->height, dst, stride);
    video.frameWritten();
    return true;
}

}  // namespace video
