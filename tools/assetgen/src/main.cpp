// assetgen: generates the stand-in asset pack (and the built-in pictures) from manifests.
//   assetgen --manifest DIR --out DIR [--manifest DIR --out DIR ...] [--font Role=Face=file ...]
//            [--jobs N] [--contact-sheet FILE.png] [--list]

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "tools/assetgen/src/draw.h"
#include "tools/assetgen/src/generator.h"
#include "tools/assetgen/src/manifest.h"

namespace {

// Returns 2, the exit status for a bad command line, so callers can print the help and leave in
// one statement; failures while listing or generating return 1 instead.
int usage() {
    std::cerr << "usage: assetgen --manifest DIR --out DIR [--manifest DIR --out DIR ...]\n"
                 "                [--font Role=Face=file ...] [--jobs N] [--contact-sheet "
                 "FILE.png] [--list]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::GenerateOptions options;
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is kept.
    options.threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> manifests, outs;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the option's value and moves i past it, so the loop doesn't read the value as an
        // option. It must be called inside the try below, which turns a missing value into a
        // message and the usage text.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--manifest")
                manifests.push_back(next());
            else if (a == "--out")
                outs.push_back(next());
            else if (a == "--jobs")
                options.threads = std::max(1, std::stoi(next()));
            else if (a == "--contact-sheet")
                options.contactSheet = next();
            else if (a == "--list")
                list = true;
            else if (a == "--font") {
                const std::string spec = next();
                // Splits at the first two equals signs, so the file part may hold more of them.
                // "Corbel=Some Face=a.ttf" gives p1 = 6 and p2 = 16, hence a face of 16 - 6 - 1 =
                // 9 characters.
                const auto p1 = spec.find('='), p2 = spec.find('=', p1 + 1);
                if (p1 == std::string::npos || p2 == std::string::npos) return usage();
                assetgen::registerFont(spec.substr(0, p1), spec.substr(p1 + 1, p2 - p1 - 1),
                                       spec.substr(p2 + 1));
            } else
                return usage();
        } catch (const std::exception& ex) {
            std::cerr << "assetgen: " << ex.what() << "\n";
            return usage();
        }
    }
    if (manifests.empty()) return usage();
    // Listing comes before the output and font checks because it needs neither: --manifest alone
    // is enough.
    if (list) {
        try {
            for (const auto& m : manifests)
                for (const auto& e : assetgen::loadManifestFolder(m).entries)
                    std::cout << assetgen::describe(e) << "\n";
        } catch (const std::exception& ex) {
            std::cerr << "assetgen: " << ex.what() << "\n";
            return 1;
        }
        return 0;
    }
    // The nth --manifest belongs to the nth --out, however the two are interleaved on the command
    // line.
    if (outs.size() != manifests.size()) return usage();
    for (std::size_t i = 0; i < manifests.size(); ++i)
        options.targets.push_back({manifests[i], outs[i]});
    // Stops at the first role without a font, before any generating starts.
    for (const char* role : {"VagRounded", "Dancing_Superserif", "Kinghorn", "Corbel"})
        if (!assetgen::fontRegistered(role)) {
            std::cerr << "assetgen: font role " << role << " needs --font " << role
                      << "=Face=file\n";
            return 2;
        }
    const auto result = assetgen::generate(options);
    for (const auto& e : result.errors) std::cerr << "assetgen: " << e << "\n";
    if (!result.ok) return 1;
    std::printf("assetgen: %d files in %.2f s on %u threads\n", result.files, result.seconds,
                options.threads);
    if (!options.contactSheet.empty())
        std::printf("assetgen: contact sheet %s\n", options.contactSheet.c_str());
    return 0;
}
