// The splash film played frame by frame into a classic video object (demux, decode, convert,
// show), against FFmpeg alone decoding and converting the same frames to RGBA.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/classic/bitmap.h"
#include "platform/core/frame_loop.h"
#include "platform/sound/mixer.h"
#include "platform/video/film_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

const std::filesystem::path kFilm =
    std::filesystem::path(VARDEL2_PACK_DIR) / "Videos/Quillane_Splash.flv";

// Each iteration builds a fresh player and runs the frame loop until the kStop status arrives, so
// starting the film is part of the measured time.
void BM_FilmPlayerWholeFilm(benchmark::State& state) {
    sound::Mixer::instance().setOutput(sound::Mixer::Output::None);
    auto video = classic::Video::create(1366, 768);
    long frames = 0;
    for (auto _ : state) {
        video::FilmPlayer player;
        bool ended = false;
        // The |= keeps the flag set once kStop has come, whatever statuses follow it.
        player.onStatus = [&](const std::string& s) { ended |= s == video::FilmPlayer::kStop; };
        player.play(kFilm, video, 1.0);
        while (!ended) core::FrameLoop::instance().runFrame();
        // The shown frame is taken as an index from zero: a last index of 99 counts as 100 frames.
        frames += player.shownFrame() + 1;
    }
    // The sum over the iterations becomes frames per film (300 over 3 iterations gives 100), so
    // the two benchmarks' counts can be compared.
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FilmPlayerWholeFilm)->Unit(benchmark::kMillisecond);

// The baseline opens, decodes and converts the whole film anew in each iteration and shows
// nothing.
void BM_FfmpegDecodeAndConvert(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, kFilm.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(format, nullptr) < 0) {
            state.SkipWithError("the pack's film does not open");
            return;
        }
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, format->streams[index]->codecpar);
        // Has to be set before avcodec_open2() to take effect; it keeps the decoding on one
        // thread.
        ctx->thread_count = 1;
        avcodec_open2(ctx, codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        SwsContext* sws = nullptr;
        std::vector<std::uint8_t> rgba;
        // A packet may yield no frame or several, so the decoder is emptied until it asks for more
        // input or reports its end.
        auto take = [&] {
            while (avcodec_receive_frame(ctx, frame) >= 0) {
                // The scaler is reused while size and pixel format stay the same. Source and
                // target sizes are equal, so only the format is converted.
                sws = sws_getCachedContext(sws, frame->width, frame->height,
                                           static_cast<AVPixelFormat>(frame->format), frame->width,
                                           frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                           nullptr, nullptr);
                rgba.resize(static_cast<std::size_t>(frame->width) * frame->height * 4);
                std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
                // Four bytes a pixel without padding: a row of 640 pixels takes 2560 bytes.
                int stride[4] = {frame->width * 4, 0, 0, 0};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
                benchmark::DoNotOptimize(rgba.data());
                ++frames;
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(ctx, packet) >= 0) take();
            av_packet_unref(packet);
        }
        // A null packet tells the decoder that the input has ended; without it, frames it still
        // holds back would be missing from the count.
        avcodec_send_packet(ctx, nullptr);
        take();
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&ctx);
        avformat_close_input(&format);
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FfmpegDecodeAndConvert)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
