/*
 * Builds asset files from manifests, for one or more output folders in a single run. generate
 * loads the manifests, expands their entries into tasks and runs them in parallel; runTask paints,
 * synthesises or encodes one task and writes its files. Atlas members are the exception: their
 * images stay in memory until a second parallel pass packs them. Workers report through a
 * TaskOutput slot of their own, so no lock is needed, and the slots are merged afterwards. Files
 * left from an earlier run are removed only when the whole run has succeeded.
 */
#include "tools/assetgen/src/generator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/core/png_codec.h"
#include "tools/assetgen/src/atlas.h"
#include "tools/assetgen/src/audio_file.h"
#include "tools/assetgen/src/bitmap_font.h"
#include "tools/assetgen/src/contact_sheet.h"
#include "tools/assetgen/src/film.h"
#include "tools/assetgen/src/jpeg.h"
#include "tools/assetgen/src/level_writer.h"
#include "tools/assetgen/src/manifest.h"
#include "tools/assetgen/src/painters.h"
#include "tools/assetgen/src/particles.h"
#include "tools/assetgen/src/rig.h"
#include "tools/assetgen/src/speech.h"
#include "tools/assetgen/src/synth.h"
#include "tools/assetgen/src/thread_pool.h"
#include "tools/assetgen/src/util.h"
#include "tools/assetgen/src/vector_pages.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// One unit of work for the pool. target indexes both the options' targets and the loaded
// manifests, and entry points into those manifests, so they must stay unchanged until the tasks
// are done.
struct Task {
    std::size_t target;
    const Entry* entry;
    int frame;  // frames: 0-based index; otherwise 0
};

struct TaskOutput {
    // Empty means the task succeeded.
    std::string error;
    std::vector<std::string> files;  // relative to the target's output folder
    std::vector<Thumbnail> thumbnails;
    std::string atlasKey;  // set for an atlas member
    AtlasItem atlasItem;
};

// Numbers start at 1 with at least two digits: frame 4 of "walk" gives "walk05", and frame 99
// gives "walk100".
std::string frameName(const Entry& e, int frame) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", frame + 1);
    return e.name + buf;
}

// Looks at every fourth byte from index 3, the alpha values, and stops at the first one below 255.
// One such pixel is enough to make the PNG keep its alpha channel.
std::vector<std::uint8_t> png(const core::Image& image) {
    bool opaque = true;
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    core::PngOptions options;
    options.opaque = opaque;
    auto bytes = core::encodePng(image, options);
    if (bytes.empty()) throw std::runtime_error("PNG encoding failed");
    return bytes;
}

// Records the path only after the write has succeeded. The recorded paths later decide which older
// files count as stale, so output that skips this function would not be tracked.
void write(const std::string& outDir, const std::string& rel,
           const std::vector<std::uint8_t>& bytes, TaskOutput& out) {
    if (!writeFileAtomically(outDir + "/" + rel, bytes))
        throw std::runtime_error("cannot write " + rel);
    out.files.push_back(rel);
}
void write(const std::string& outDir, const std::string& rel, const std::string& text,
           TaskOutput& out) {
    write(outDir, rel, std::vector<std::uint8_t>(text.begin(), text.end()), out);
}

// Only the path part is escaped here, so callers pass plain names. The result looks like "ui/star
// (64x64)".
std::string thumbLabel(const Entry& e, const std::string& name, int w, int h) {
    return xmlEscape(e.folder + "/" + name) + " (" + std::to_string(w) + "x" + std::to_string(h) +
           ")";
}

Audio makeSound(const Entry& e) {
    // The seed depends on the entry's path alone, so neither the thread nor the order in which
    // tasks run affects the sound.
    const std::uint64_t seed = stableHash(e.folder + "/" + e.name);
    if (e.kind == Kind::Sound) return synthesise(e.params.at("sound"), seed);
    Audio voice = speak(e.params.at("say").get<std::string>(), e.params.value("pitch", 0.0),
                        e.params.value("stretch", 1.0));
    // The voice is levelled before mixing, so that soundGain sets the background against a known
    // speech level. The mix is levelled again at the end, because adding the two changes its peak.
    normalise(voice, 0.85);
    Audio out;
    const double speechAt = e.params.value("speechAt", 0.05);
    if (e.params.contains("sound")) {
        Audio bed = synthesise(e.params["sound"], seed);
        mixInto(out, bed, e.params.value("soundAt", 0.0), e.params.value("soundGain", 0.45));
    }
    mixInto(out, voice, speechAt, 1.0);
    Audio tail;
    tail.samples.assign(kSampleRate / 20, 0.0f);  // a little silence after the voice
    // The start time is the current length of the mix, so the 1/20 second of silence follows
    // whichever of voice and background ends last.
    mixInto(out, tail, out.seconds(), 1.0);
    normalise(out, 0.89);
    return out;
}

// A film's pictures come from its painter, one job a frame (the painter sees the frame rate in
// its "draw" parameters); its sound from the synthesiser.
std::vector<std::uint8_t> makeFilm(const Entry& e, bool thumbs, TaskOutput& out) {
    FilmSpec spec;
    spec.width = e.width;
    spec.height = e.height;
    spec.fps = e.params.value("fps", 25);
    // Rounds to whole pictures: the defaults of 5 seconds at 25 fps give 125, and the middle
    // picture is then number 62.
    spec.frames = static_cast<int>(std::lround(e.params.value("seconds", 5.0) * spec.fps));
    // This is a copy, so adding the frame rate leaves the manifest entry as it was.
    nlohmann::json draw = e.params.value("draw", nlohmann::json::object());
    draw["fps"] = spec.fps;
    // The captures are references, which works because encodeFlv calls this before makeFilm
    // returns. Pictures are drawn as the encoder asks for them, so a long film is never held in
    // memory as a whole.
    spec.frame = [&](int i) {
        core::Image image = paintImage(e.width, e.height, PaintJob{e.name, draw, i, spec.frames});
        // The contact sheet shows the film's middle picture.
        if (thumbs && i == spec.frames / 2)
            out.thumbnails.push_back({thumbLabel(e, e.name + " (middle frame)", e.width, e.height),
                                      makeThumbnail(image)});
        return image;
    };
    if (e.params.contains("sound"))
        spec.audio = synthesise(e.params["sound"], stableHash(e.folder + "/" + e.name));
    return encodeFlv(spec);
}

// Does one task on a pool thread. Failures leave as exceptions, including a required parameter
// missing from the entry, and generate turns them into an error text.
void runTask(const Task& task, const std::string& outDir, bool thumbs, TaskOutput& out) {
    const Entry& e = *task.entry;
    switch (e.kind) {
        case Kind::Picture:
        case Kind::Frames:
        case Kind::Jpeg: {
            // Numbered frames each get their own name and index, while other kinds keep the
            // entry's name and index 0. The count is raised to at least 1, so a painter never sees
            // a total of zero.
            PaintJob job{e.kind == Kind::Frames ? frameName(e, task.frame) : e.name,
                         e.params.value("draw", nlohmann::json::object()), task.frame,
                         std::max(1, e.count)};
            core::Image image = paintImage(e.width, e.height, job);
            // The thumbnail has to be made first, because the atlas branch below moves the image
            // away.
            if (thumbs)
                out.thumbnails.push_back(
                    {thumbLabel(e, job.name, e.width, e.height), makeThumbnail(image)});
            if (e.kind == Kind::Jpeg) {
                write(outDir, e.folder + "/" + e.name + ".jpg",
                      encodeJpeg(image, e.params.value("quality", 90)), out);
            } else if (!e.atlas.empty()) {
                // Nothing is written for an atlas member. The key, folder plus atlas name, is what
                // brings the members together after all tasks have finished.
                out.atlasKey = e.folder + "/" + e.atlas;
                out.atlasItem = {job.name, std::move(image)};
            } else {
                write(outDir, e.folder + "/" + job.name + ".png", png(image), out);
            }
            break;
        }
        case Kind::Sound:
        case Kind::Speech: {
            Audio audio = makeSound(e);
            write(outDir, e.folder + "/" + e.name + "." + e.format,
                  e.format == "mp3" ? encodeMp3(audio) : encodeWav(audio), out);
            break;
        }
        case Kind::BitmapFont: {
            // The page name is given without its folder, since the .png is written beside the
            // .fnt.
            BitmapFont font = makeBitmapFont(e.params, e.name + ".png", e.width, e.height);
            if (thumbs)
                out.thumbnails.push_back(
                    {thumbLabel(e, e.name + " (font page)", font.page.width, font.page.height),
                     makeThumbnail(font.page)});
            write(outDir, e.folder + "/" + e.name + ".fnt", font.fnt, out);
            write(outDir, e.folder + "/" + e.name + ".png", png(font.page), out);
            break;
        }
        case Kind::VectorArt: {
            PaintJob job{e.name, e.params.value("draw", nlohmann::json::object())};
            // The SVG text is the product; it is turned into pixels only when a contact sheet is
            // wanted.
            const std::string svg = vectorDocument(e.width, e.height, job);
            if (thumbs)
                out.thumbnails.push_back({thumbLabel(e, e.name, e.width, e.height),
                                          makeThumbnail(rasteriseSvg(svg, e.width, e.height))});
            write(outDir, e.folder + "/" + e.name + ".svg", svg, out);
            break;
        }
        case Kind::Film:
            write(outDir, e.folder + "/" + e.name + ".flv", makeFilm(e, thumbs, out), out);
            break;
        case Kind::Particles:
            write(outDir, e.folder + "/" + e.name + ".pex",
                  pexXml(e.params.at("texture").get<std::string>(), e.params.at("emitter")), out);
            break;
        case Kind::Rigged: {
            RiggedFigure figure = buildRiggedFigure(e.name, e.params);
            // The page and its atlas description share this base name, while the skeleton has a
            // name of its own. The posed preview goes to the contact sheet and is not written as a
            // file.
            const std::string texture = e.folder + "/" + riggedTextureName(e.name, e.params);
            if (thumbs) {
                out.thumbnails.push_back({thumbLabel(e, e.name + " (posed)", figure.preview.width,
                                                     figure.preview.height),
                                          makeThumbnail(figure.preview)});
                out.thumbnails.push_back(
                    {thumbLabel(e, e.name + " (parts)", figure.page.width, figure.page.height),
                     makeThumbnail(figure.page)});
            }
            write(outDir, texture + ".png", png(figure.page), out);
            write(outDir, texture + ".json", figure.atlasJson, out);
            write(outDir, e.folder + "/" + riggedSkeletonName(e.name, e.params) + ".json",
                  figure.skeletonJson, out);
            break;
        }
        case Kind::Level: {
            const int level = e.params.at("level").get<int>();
            // The level is seeded from its path, so it stays the same when other entries are added
            // or reordered.
            write(outDir, e.folder + "/" + e.name + ".xml",
                  levelXml(makeLevel(level, e.params.at("tiles").get<int>(),
                                     stableHash(e.folder + "/" + e.name)),
                           level),
                  out);
            break;
        }
        case Kind::Text: {
            std::string text;
            // Every line ends in a newline, the last one too: "a" and "b" give "a\nb\n".
            for (const auto& line : e.params.at("lines")) text += line.get<std::string>() + "\n";
            write(outDir, e.folder + "/" + e.name + "." + e.format, text, out);
            break;
        }
    }
}

// Compares the list saved by the last run with the files just made, deletes what is no longer
// produced and saves the new list. If the old list has a.png and b.png and this run made a.png and
// c.png, b.png goes. Without an old list nothing is deleted, so files that were never listed are
// left alone.
void removeStale(const std::string& outDir, const std::set<std::string>& produced) {
    const std::string listPath = outDir + "/.assetgen-files";
    std::ifstream in(listPath);
    std::string line;
    std::error_code ec;
    while (std::getline(in, line))
        if (!line.empty() && line.find("..") == std::string::npos && !produced.count(line))
            fs::remove(outDir + "/" + line, ec);
    std::ostringstream list;
    for (const auto& f : produced) list << f << "\n";
    writeFileAtomically(listPath, list.str());
}

}  // namespace

GenerateResult generate(const GenerateOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    GenerateResult result;
    std::vector<Manifest> manifests;
    // All manifests are loaded before any task is built. A bad one therefore ends the run with
    // nothing written, and the vector no longer grows once tasks point into it.
    for (const auto& t : options.targets) {
        try {
            manifests.push_back(loadManifestFolder(t.manifestDir));
        } catch (const std::exception& ex) {
            result.ok = false;
            result.errors.push_back(ex.what());
            return result;
        }
    }
    std::vector<Task> tasks;
    for (std::size_t t = 0; t < manifests.size(); ++t)
        for (const auto& e : manifests[t].entries) {
            // A frame sequence becomes one task per frame, so its frames can be painted in
            // parallel. A count of 0 yields no tasks.
            const int n = e.kind == Kind::Frames ? e.count : 1;
            for (int f = 0; f < n; ++f) tasks.push_back({t, &e, f});
        }
    // Long jobs first, so that the pool finishes together.
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) {
        // Rough cost classes, highest first: films and fonts, looping sounds, then pictures of a
        // million pixels or more. A 1024x1024 picture has 1048576 pixels and weighs 2, while
        // 1000x999 weighs 1. The stable sort keeps manifest order within a class.
        auto weight = [](const Task& t) {
            const Entry& e = *t.entry;
            if (e.kind == Kind::Film || e.kind == Kind::BitmapFont) return 4;
            if (e.kind == Kind::Sound && e.params.contains("sound") &&
                e.params["sound"].value("loop", false))
                return 3;
            if (e.width * e.height >= 1000000) return 2;
            return 1;
        };
        return weight(a) > weight(b);
    });
    const bool thumbs = !options.contactSheet.empty();
    // Sized in advance, so each worker fills the slot at its own index and the vector never
    // reallocates under the others.
    std::vector<TaskOutput> outputs(tasks.size());
    parallelFor(tasks.size(), options.threads, [&](std::size_t i) {
        try {
            runTask(tasks[i], options.targets[tasks[i].target].outDir, thumbs, outputs[i]);
        } catch (const std::exception& ex) {
            // Caught inside the worker so that the remaining tasks still run and one pass can
            // report several errors.
            outputs[i].error = tasks[i].entry->source + ": " + tasks[i].entry->folder + "/" +
                               tasks[i].entry->name + ": " + ex.what();
        }
    });
    // Atlases: members grouped by target and atlas file, then packed in parallel.
    std::map<std::pair<std::size_t, std::string>, std::vector<AtlasItem>> groups;
    // Walks the tasks by index, not by completion, so the members reach the packer in the same
    // order whatever the number of threads.
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (!outputs[i].atlasKey.empty())
            groups[{tasks[i].target, outputs[i].atlasKey}].push_back(
                std::move(outputs[i].atlasItem));
    // parallelFor works by index, which a map cannot offer, so the groups are copied into a vector
    // in key order.
    std::vector<std::pair<std::pair<std::size_t, std::string>, std::vector<AtlasItem>>> atlasJobs(
        groups.begin(), groups.end());
    std::vector<TaskOutput> atlasOutputs(atlasJobs.size());
    parallelFor(atlasJobs.size(), options.threads, [&](std::size_t i) {
        const auto& [key, items] = atlasJobs[i];
        try {
            PackedAtlas atlas = packAtlas(items);
            // Only the file name goes into the XML, as the page lies in the same folder: key
            // "ui/common" refers to "common.png".
            const std::string base = fs::path(key.second).filename().string();
            write(options.targets[key.first].outDir, key.second + ".png", png(atlas.page),
                  atlasOutputs[i]);
            write(options.targets[key.first].outDir, key.second + ".xml",
                  atlasXml(base + ".png", atlas.placements), atlasOutputs[i]);
        } catch (const std::exception& ex) {
            atlasOutputs[i].error = key.second + ": " + ex.what();
        }
    });
    // One set per target. The sets also sort the paths, which fixes the order of the saved list.
    std::vector<std::set<std::string>> produced(options.targets.size());
    std::vector<Thumbnail> allThumbs;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (!outputs[i].error.empty()) result.errors.push_back(outputs[i].error);
        for (auto& f : outputs[i].files) produced[tasks[i].target].insert(f);
        for (auto& th : outputs[i].thumbnails) allThumbs.push_back(std::move(th));
    }
    for (std::size_t i = 0; i < atlasJobs.size(); ++i) {
        if (!atlasOutputs[i].error.empty()) result.errors.push_back(atlasOutputs[i].error);
        for (auto& f : atlasOutputs[i].files) produced[atlasJobs[i].first.first].insert(f);
    }
    result.ok = result.errors.empty();
    // Leaves before any clean-up, so a failed run deletes no earlier files and keeps the old list.
    // The contact sheet is not written either.
    if (!result.ok) return result;
    for (std::size_t t = 0; t < options.targets.size(); ++t) {
        removeStale(options.targets[t].outDir, produced[t]);
        // Counts the distinct files of each target; the contact sheet is not included.
        result.files += static_cast<int>(produced[t].size());
    }
    if (thumbs) {
        // Thumbnails arrive in cost order, so they are sorted by label to bring each folder's
        // pictures and the frames of a sequence together.
        std::stable_sort(allThumbs.begin(), allThumbs.end(),
                         [](const Thumbnail& a, const Thumbnail& b) { return a.label < b.label; });
        auto bytes = core::encodePng(contactSheet(allThumbs));
        if (!writeFileAtomically(options.contactSheet, bytes)) {
            result.ok = false;
            result.errors.push_back("cannot write " + options.contactSheet);
        }
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace assetgen
