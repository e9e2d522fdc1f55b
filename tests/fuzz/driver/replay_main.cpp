// A standalone driver for the fuzz targets, for builds without libFuzzer (the project's g++
// builds, plain and under sanitizers). It replays every file of a seed corpus, then a fixed
// number of deterministic mutations of them, through LLVMFuzzerTestOneInput. A crash, a
// sanitizer report or a hang (ctest's timeout) fails the test; the input being run at that
// moment is written to crash-<target> in the working folder so it can be replayed.
//
//   fuzz_<target> [--mutations N] [--seed S] [--max-len BYTES] [--input-seconds S] PATH...
// Each PATH is a corpus folder (every file in it) or a single input file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The input under test, kept where a signal handler can reach it.
const std::uint8_t* gCurrent = nullptr;
std::size_t gCurrentSize = 0;
char gCrashFile[512] = "crash-input";

void writeCurrent() {
    int fd = ::open(gCrashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < gCurrentSize) {
        ssize_t n = ::write(fd, gCurrent + done, gCurrentSize - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    static const char note[] = "\nfuzz driver: the failing input was written to the crash file\n";
    ssize_t ignored = ::write(2, note, sizeof note - 1);
    (void)ignored;
}

void onSignal(int sig) {
    if (sig == SIGALRM) {
        static const char note[] =
            "\nfuzz driver: one input ran longer than its time limit (a hang)\n";
        ssize_t ignored = ::write(2, note, sizeof note - 1);
        (void)ignored;
        sig = SIGABRT;
    }
    writeCurrent();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// xorshift64*: the same mutations on every machine and every run.
struct Rng {
    std::uint64_t state;
    std::uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ULL;
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
};

void mutateOnce(Bytes& b, const std::vector<Bytes>& corpus, Rng& rng, std::size_t maxLen) {
    static const std::uint8_t interesting[] = {0,   1,   0x7F, 0x80, 0xFF, '<', '>',
                                               '"', '{', '[',  ']',  '}',  ' ', '\n',
                                               ',', '-', '9',  '.',  'e',  0xFE};
    static const std::uint32_t interesting32[] = {0,          1,      0x7FFFFFFF, 0x80000000,
                                                  0xFFFFFFFF, 0xFFFF, 0x10000,    16385};
    switch (rng.below(b.empty() ? 2 : 10)) {
        case 0: {  // insert random bytes
            std::size_t at = rng.below(b.size() + 1), n = 1 + rng.below(8);
            for (std::size_t i = 0; i < n; ++i)
                b.insert(b.begin() + static_cast<long>(at), static_cast<std::uint8_t>(rng.next()));
            break;
        }
        case 1: {  // splice the head of another corpus input in
            const Bytes& other = corpus[rng.below(corpus.size())];
            std::size_t at = rng.below(b.size() + 1), n = rng.below(other.size() + 1);
            b.insert(b.begin() + static_cast<long>(at), other.begin(),
                     other.begin() + static_cast<long>(n));
            break;
        }
        case 2:  // flip a bit
            b[rng.below(b.size())] ^= static_cast<std::uint8_t>(1u << rng.below(8));
            break;
        case 3:  // a random byte
            b[rng.below(b.size())] = static_cast<std::uint8_t>(rng.next());
            break;
        case 4:  // an interesting byte
            b[rng.below(b.size())] = interesting[rng.below(sizeof interesting)];
            break;
        case 5: {  // an interesting 32-bit value, big-endian (as in PNG chunks)
            if (b.size() < 4) break;
            std::size_t at = rng.below(b.size() - 3);
            std::uint32_t v = interesting32[rng.below(std::size(interesting32))];
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
            break;
        }
        case 6:  // truncate
            b.resize(rng.below(b.size()));
            break;
        case 7: {  // erase a chunk
            std::size_t at = rng.below(b.size()),
                        n = 1 + rng.below(std::min<std::size_t>(64, b.size() - at));
            b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
            break;
        }
        case 8: {  // repeat a chunk many times (deep nesting, long runs)
            std::size_t at = rng.below(b.size()),
                        n = 1 + rng.below(std::min<std::size_t>(16, b.size() - at));
            Bytes chunk(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
            std::size_t times = 1 + rng.below(rng.below(4) == 0 ? 2000 : 32);
            for (std::size_t i = 0; i < times && b.size() + chunk.size() <= maxLen; ++i)
                b.insert(b.begin() + static_cast<long>(at), chunk.begin(), chunk.end());
            break;
        }
        default: {  // an ASCII digit run (absurd numbers in text formats)
            std::size_t at = rng.below(b.size() + 1);
            std::string digits = std::to_string(rng.next());
            if (rng.below(2)) digits = "-" + digits;
            b.insert(b.begin() + static_cast<long>(at), digits.begin(), digits.end());
            break;
        }
    }
    if (b.size() > maxLen) b.resize(maxLen);
}

bool readFile(const fs::path& p, Bytes& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

unsigned gInputSeconds = 10;

void run(const Bytes& input) {
    // A copy of exactly the input's size, so reading past its end is caught.
    std::uint8_t* copy = static_cast<std::uint8_t*>(std::malloc(input.empty() ? 1 : input.size()));
    if (!input.empty()) std::memcpy(copy, input.data(), input.size());
    gCurrent = copy;
    gCurrentSize = input.size();
    ::alarm(gInputSeconds);
    LLVMFuzzerTestOneInput(copy, input.size());
    ::alarm(0);
    gCurrent = nullptr;
    gCurrentSize = 0;
    std::free(copy);
}

}  // namespace

int main(int argc, char** argv) {
    long mutations = 500;
    std::uint64_t seed = 1;
    std::size_t maxLen = 1 << 20;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--mutations" && i + 1 < argc) {
            mutations = std::atol(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--input-seconds" && i + 1 < argc) {
            gInputSeconds = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (a == "--max-len" && i + 1 < argc) {
            maxLen = std::strtoull(argv[++i], nullptr, 10);
        } else {
            paths.emplace_back(a);
        }
    }
    std::string name = fs::path(argv[0]).filename().string();
    std::snprintf(gCrashFile, sizeof gCrashFile, "crash-%s", name.c_str());
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(writeCurrent);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM, SIGTERM})
        std::signal(sig, onSignal);

    std::vector<fs::path> files;
    for (const auto& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (const auto& e : fs::directory_iterator(p, ec))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (fs::is_regular_file(p, ec)) {
            files.push_back(p);
        } else {
            std::fprintf(stderr, "fuzz driver: no such corpus '%s'\n", p.c_str());
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Bytes> corpus;
    for (const auto& f : files) {
        Bytes b;
        if (!readFile(f, b)) {
            std::fprintf(stderr, "fuzz driver: cannot read '%s'\n", f.c_str());
            return 2;
        }
        run(b);
        corpus.push_back(std::move(b));
    }
    if (corpus.empty()) corpus.emplace_back();

    Rng rng{seed * 0x9E3779B97F4A7C15ULL + 1};
    for (long m = 0; m < mutations; ++m) {
        Bytes b = corpus[static_cast<std::size_t>(m) % corpus.size()];
        std::size_t steps = 1 + rng.below(rng.below(3) == 0 ? 16 : 4);
        for (std::size_t s = 0; s < steps; ++s) mutateOnce(b, corpus, rng, maxLen);
        run(b);
    }
    std::printf("%s: %zu corpus inputs and %ld mutations ran clean\n", name.c_str(), corpus.size(),
                mutations);
    return 0;
}
