// storygen: writes the storybook's share of the stand-in asset pack: the story file with its
// cue points, the narration track, one sound per distinct word, the page-music loops, the page
// pictures and the navigation art; and, outside the pack, flite's own word timings.
//
//   storygen --pack DIR --timing FILE
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/scenes/Pages/StoryWords.h"
#include "tools/storygen/mp3.h"
#include "tools/storygen/music.h"
#include "tools/storygen/pictures.h"
#include "tools/storygen/speech.h"
#include "tools/storygen/story.h"

namespace fs = std::filesystem;
using namespace storygen;

namespace {

// A fixed set of workers draining one queue; the first failure is kept and rethrown by wait().
class Pool {
  public:
    // hardware_concurrency() may report 0, and with no worker the queued jobs would stay unrun, so
    // at least one thread is started.
    explicit Pool(unsigned n) {
        for (unsigned i = 0; i < std::max(1u, n); ++i) workers_.emplace_back([this] { run(); });
    }
    // Destroying a std::thread that is still joinable ends the program, so the workers are joined
    // here too. After an explicit wait() there is no worker left to join and no failure left to
    // rethrow.
    ~Pool() { wait(); }
    // Jobs have to be submitted before wait(): once closing_ is set and the queue is empty the
    // workers leave, and a later job would find none.
    void submit(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ready_.notify_one();
    }
    // Closes the queue, lets the workers finish what is still in it, joins them and then reports
    // the first failure. The lock is given up before the joins because the workers need it to
    // fetch the remaining jobs.
    void wait() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
            ready_.notify_all();
        }
        for (auto& w : workers_)
            if (w.joinable()) w.join();
        workers_.clear();
        // The exchange empties failure_, so a second call, such as the destructor's, does not
        // throw the same error again.
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

  private:
    void run() {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return closing_ || !jobs_.empty(); });
                // An empty queue at this point means that closing_ is set. Jobs queued before the
                // closing are still run, because the queue is tested and not the flag.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // The job runs without the lock, so jobs can overlap. An exception that left the
            // thread function would end the program, so it is stored, and the worker goes on to
            // the next job.
            try {
                job();
            } catch (...) {
                std::lock_guard lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
            }
        }
    }
    // Guards jobs_ and closing_, and failure_ for as long as workers run; wait() reads failure_
    // after the joins.
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    std::exception_ptr failure_;
    bool closing_ = false;
};

void writeText(const fs::path& path, const std::string& text) {
    fs::path temp = path;
    temp += ".tmp";
    {
        // The inner block ends the stream's life, which closes the file before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

// Copies the samples between two times in seconds. Both ends are clamped to the buffer, so a late
// end gives a shorter slice. The times must not be negative, as they become unsigned indices, and
// `from` must not lie after `to`. At 16000 Hz, 0.5 to 0.75 gives samples 8000 up to, not
// including, 12000.
std::vector<std::int16_t> slice(const Speech& s, double from, double to) {
    auto at = [&](double t) {
        return std::clamp<std::size_t>(static_cast<std::size_t>(t * s.sampleRate), 0,
                                       s.samples.size());
    };
    return {s.samples.begin() + at(from), s.samples.begin() + at(to)};
}

constexpr int kGapMs = 700;  // silence between one page's end mark and the next page's first word

struct PageNarration {
    std::vector<int> cues;  // one per word plus the end mark, ms into the track
    nlohmann::json spoken;  // flite's words with their times in the track
};

}  // namespace

// This thread does the speaking and the timing sums, while the pool draws and encodes. Exit codes
// are 2 for missing options, 1 for a failure and 0 for success.
int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_ERROR);  // libmp3lame notes harmless padding on short words
    fs::path pack, timing;
    // Options are read in pairs: an unknown name is skipped together with its value, and a last
    // name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--pack")
            pack = argv[i + 1];
        else if (a == "--timing")
            timing = argv[i + 1];
    }
    if (pack.empty() || timing.empty()) {
        std::fprintf(stderr, "usage: storygen --pack DIR --timing FILE\n");
        return 2;
    }
    try {
        const fs::path narration = pack / "Narration";
        const fs::path words = pack / "audio" / "IndividualWords";
        const fs::path music = pack / "audio" / "PageMusic";
        const fs::path pages = pack / "textures" / "1x" / "Pages";
        fs::remove_all(words);  // the folder is the storybook's alone; no stale words remain
        for (const auto& d : {narration, words, music, pages / "NavObjects", timing.parent_path()})
            if (!d.empty()) fs::create_directories(d);

        Pool pool(std::thread::hardware_concurrency());
        pool.submit([=] { writeNavigationArt(pages / "NavObjects"); });
        for (int n = 0; n < kPageCount; ++n) {
            // Captured by value, because n has moved on or gone by the time a worker runs the job.
            pool.submit([=] {
                writePagePicture(pages / ("page" + std::to_string(n + 1) + ".jpg"),
                                 kStory[n].picture);
            });
        }
        for (int t = 1; t <= kMusicTracks; ++t) {
            pool.submit([=] {
                writeMp3(music / ("Music" + std::to_string(t) + ".mp3"), composeMusic(t),
                         kMusicRate, 64000);
            });
        }

        // The narration: every page spoken on its own, trimmed to its words, laid end to end.
        std::vector<std::int16_t> track;
        // Gaps, cue times and the encoder all use this rate, so the pages have to share one sample
        // rate.
        int rate = 0;
        std::vector<PageNarration> narrated(kPageCount);
        for (int n = 0; n < kPageCount; ++n) {
            const std::string_view text = kStory[n].text;
            const auto pieces = pages::splitWords(text);
            Speech speech = speak(text);
            rate = speech.sampleRate;
            // Cues are matched to words by position, so one token more or less would shift the
            // cues after it. The test for an empty list protects front() and back() below.
            if (speech.tokenCount != static_cast<int>(pieces.size()) || speech.words.empty())
                throw std::runtime_error("flite read page " + std::to_string(n + 1) + " as " +
                                         std::to_string(speech.tokenCount) + " tokens, not " +
                                         std::to_string(pieces.size()) + " words");
            const double first = speech.words.front().start;
            const double last = speech.words.back().end;
            // At 16000 Hz the gap is 700 * 16000 / 1000 = 11200 zero samples. The first page gets
            // none, so its first word starts at 0 ms.
            if (!track.empty()) track.insert(track.end(), kGapMs * rate / 1000, 0);
            const std::size_t offset = track.size();
            // Moves a time within this page's speech to whole milliseconds in the track, rounding
            // to the nearest sample first. With offset 11200, rate 16000 and first 0.2, a word at
            // 0.7 s lands on sample 11200 + 8000 = 19200, which is 1200 ms.
            auto trackMs = [&](double t) {
                long long sample = offset + static_cast<long long>((t - first) * rate + 0.5);
                return static_cast<int>(sample * 1000 / rate);
            };
            PageNarration& page = narrated[n];
            int token = -1;
            for (const SpokenWord& w : speech.words) {
                if (w.token != token) {  // a token is cued at its first word
                    token = w.token;
                    page.cues.push_back(trackMs(w.start));
                }
                // Unlike the cues, these times are not rounded to a sample and keep their fraction
                // of a millisecond.
                page.spoken.push_back(
                    {{"name", w.name},
                     {"token", w.token},
                     {"tokenName", w.tokenName},
                     {"startMs",
                      (static_cast<double>(offset) + (w.start - first) * rate) * 1000.0 / rate},
                     {"endMs",
                      (static_cast<double>(offset) + (w.end - first) * rate) * 1000.0 / rate}});
            }
            auto body = slice(speech, first, last);
            track.insert(track.end(), body.begin(), body.end());
            // The end mark is the track's length once the page is appended and before the next
            // gap: 35200 samples at 16000 Hz give 2200 ms.
            page.cues.push_back(static_cast<int>(track.size() * 1000 / rate));
        }
        track.insert(track.end(), rate / 2, 0);
        // The samples are moved into the job, so nothing below may read track.
        pool.submit([=, t = std::move(track)] {
            writeMp3(narration / "story narration.mp3", t, rate, 48000);
        });

        // One sound per distinct word file name.
        std::map<std::string, std::string> wordSounds;  // file name -> spoken word
        // emplace leaves an existing entry alone: when several words share a file name, the first
        // one in the story is the one spoken. Words without a sound name are passed over.
        for (const StoryPage& p : kStory)
            for (const std::string& w : pages::splitWords(p.text))
                if (auto name = pages::wordSoundName(w); name && !name->empty())
                    wordSounds.emplace(*name, w);
        for (const auto& [name, word] : wordSounds) {
            Speech s = speak(word);
            // Keeps 40 ms before the first word and 60 ms after the last. A word that starts at
            // 0.02 s would begin at -0.02, so the start is held at 0. When no words are reported,
            // the first 0.3 s serve instead.
            double from = s.words.empty() ? 0 : std::max(0.0, s.words.front().start - 0.04);
            double to = s.words.empty() ? 0.3 : s.words.back().end + 0.06;
            pool.submit([=, samples = slice(s, from, to), r = s.sampleRate] {
                writeMp3(words / (name + ".mp3"), samples, r, 48000);
            });
        }

        // The story file.
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("Pages");
        root.append_child("FontClass").text() = "Corbel";
        root.append_child("FontSize").text() = "24";
        root.append_child("FontLeading").text() = "6";
        root.append_child("PageWord").text() = "Page";
        root.append_child("VXOFormat").text() = "mp3";
        // The menu takes number 0, so story page n carries arcadeNum n.
        pugi::xml_node menu = root.append_child("Page");
        menu.append_attribute("arcadeNum") = 0;
        menu.append_attribute("pageName") = "Menu";
        menu.append_child("ButtonText").text() = "Read the story";
        nlohmann::json sidecar = {{"track", "Narration/story narration.mp3"},
                                  {"sampleRate", rate},
                                  {"pages", nlohmann::json::array()}};
        for (int n = 0; n < kPageCount; ++n) {
            pugi::xml_node page = root.append_child("Page");
            page.append_attribute("arcadeNum") = n + 1;
            page.append_attribute("pageName") = ("Page " + std::to_string(n + 1)).c_str();
            page.append_child("ButtonText").text() = ("Page " + std::to_string(n + 1)).c_str();
            page.append_child("PageText").text() = std::string(kStory[n].text).c_str();
            std::string cues;
            // No separator goes before the first number, so the text reads like "0, 350, 1200".
            for (int c : narrated[n].cues) cues += (cues.empty() ? "" : ", ") + std::to_string(c);
            page.append_child("CuePoints").text() = cues.c_str();
            sidecar["pages"].push_back({{"page", n + 1},
                                        {"text", kStory[n].text},
                                        {"cues", narrated[n].cues},
                                        {"spoken", narrated[n].spoken}});
        }
        std::ostringstream xml;
        doc.save(xml, "  ", pugi::format_default, pugi::encoding_utf8);
        writeText(narration / "page_strings.xml", xml.str());
        writeText(timing, sidecar.dump(1) + "\n");

        // Has to come before the success message: an error from a job is rethrown here and reaches
        // the catch below.
        pool.wait();
        std::printf("storygen: %d pages, %zu word sounds, %d music loops\n", kPageCount,
                    wordSounds.size(), kMusicTracks);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "storygen: %s\n", e.what());
        return 1;
    }
    return 0;
}
