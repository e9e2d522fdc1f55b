// The race's characters in the pack, read the way the race reads them (each folder loaded
// into an asset set): the two player dragons' armatures with every animation, frame event and
// sheep bone the race uses, the impact clip, and the three rivals' idle and flying clips.
// Strips of every player animation go to shots/racer_dragons in the build folder, to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/asset_set.h"
#include "platform/assets/load_pump.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/quad.h"
#include "platform/host/options.h"
#include "platform/host/runtime.h"
#include "platform/skeleton/factory.h"
#include "platform/sound/sound.h"
#include "tests/support/require_pack.h"

namespace fs = std::filesystem;

namespace {

const char* packDir() {
    return std::getenv("VARDEL2_PACK_DIR");
}

// One folder of the pack, loaded into an asset set as a scene loads it.
std::unique_ptr<assets::AssetSet> loadFolder(const std::string& folder) {
    host::Options options;
    options.appDir = packDir();
    options.storageDir = fs::temp_directory_path() / "vardel2-race-characters-test";
    options.headless = true;
    host::Runtime::instance().configure(options);
    auto set = std::make_unique<assets::AssetSet>();
    set->enqueue(folder);
    bool loaded = false;
    set->loadQueue([&](double ratio) { loaded = ratio == 1.0; });
    for (int i = 0; i < 3000 && !loaded; ++i) {
        assets::waitForLoadActivity(5);
        core::FrameLoop::instance().runFrame();
    }
    return loaded ? std::move(set) : nullptr;
}

// Mean colour of the opaque pixels of a picture.
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean meanColour(const core::Image& img) {
    Mean m;
    double n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            if (p[3] < 200) continue;
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
            ++n;
        }
    if (n > 0) m = {m.r / n, m.g / n, m.b / n};
    return m;
}
double distance(Mean a, Mean b) {
    return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

class RaceCharacters : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!packDir() || !fs::exists(fs::path(packDir()) / "textures/1x/DragonRacer/Characters"))
            VARDEL2_SKIP_WITHOUT_PACK("no generated pack");
        core::Log::setEcho(false);
        logId = core::Log::addObserver([this](core::LogLevel level, std::string_view line) {
            if (level == core::LogLevel::Error) complaints.emplace_back(line);
        });
        core::FrameLoop::instance().clear();
    }
    void TearDown() override {
        core::FrameLoop::instance().clear();
        core::Log::removeObserver(logId);
        core::Log::setEcho(true);
    }
    // The player dragon's armature, built as the race builds it from the character's folder.
    skeleton::ArmaturePtr buildPlayer(const std::string& name, assets::AssetSet& set,
                                      skeleton::Factory& factory) {
        auto data = set.getObject("charSkeleton" + name);
        auto atlas = set.getTextureAtlas("charTexture" + name);
        if (!data || !atlas) return nullptr;
        if (!factory.addSkeletonData(*data, "charSkeleton" + name)) return nullptr;
        factory.addTextureAtlas(atlas, "charTexture" + name);
        return factory.buildArmature("!!Characters/" + name);
    }
    std::vector<std::string> complaints;
    int logId = 0;
};

const char* const kPlayers[] = {"Sablewing", "Thornglide"};

TEST_F(RaceCharacters, PlayerDragonsHaveEveryAnimationTheRacePlays) {
    struct Case {
        const char* animation;
        bool loops;
    };
    const Case cases[] = {{"idle", true},     {"glide", true},   {"flying", true},
                          {"finish", true},   {"impact", false}, {"pickUp", false},
                          {"speedUp", false}, {"hit", false}};
    for (const char* name : kPlayers) {
        SCOPED_TRACE(name);
        auto set = loadFolder(std::string("textures/1x/DragonRacer/Characters/") + name);
        ASSERT_TRUE(set);
        skeleton::Factory factory;
        auto dragon = buildPlayer(name, *set, factory);
        ASSERT_TRUE(dragon);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.animation);
            ASSERT_TRUE(dragon->gotoAndPlay(c.animation, skeleton::kNoFade));
            EXPECT_EQ(dragon->lastAnimationName(), c.animation);
            dragon->advanceTime(0.05);
            EXPECT_FALSE(dragon->isComplete());
            for (int i = 0; i < 180; ++i) dragon->advanceTime(1.0 / 60);  // 3 s
            EXPECT_EQ(dragon->isComplete(), !c.loops);
        }
        // The one-shot animations are short enough for the race's timings: the knock-back's
        // impact within its 0.5 s, the pick-up within the 1 s it holds the dragon.
        const std::map<std::string, double> longest = {
            {"impact", 0.5}, {"pickUp", 1.0}, {"speedUp", 1.0}};
        for (const auto& [animation, seconds] : longest) {
            dragon->gotoAndPlay(animation, skeleton::kNoFade);
            dragon->advanceTime(seconds);
            EXPECT_TRUE(dragon->isComplete()) << animation << " lasts longer than " << seconds;
        }
    }
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(RaceCharacters, FrameEventsComeWhereTheRaceWaitsForThem) {
    for (const char* name : kPlayers) {
        SCOPED_TRACE(name);
        auto set = loadFolder(std::string("textures/1x/DragonRacer/Characters/") + name);
        ASSERT_TRUE(set);
        skeleton::Factory factory;
        auto dragon = buildPlayer(name, *set, factory);
        ASSERT_TRUE(dragon);
        std::vector<std::string> heard;
        dragon->addFrameEventListener([&](const skeleton::FrameEvent& e) {
            heard.push_back(e.animationName + ":" + e.label);
        });
        // The one-shots send their label on the step that ends them, and only then.
        const std::pair<const char*, const char*> endings[] = {
            {"speedUp", "doneRoll"}, {"impact", "impact_End"}, {"pickUp", "pickup_End"}};
        for (auto [animation, label] : endings) {
            SCOPED_TRACE(animation);
            dragon->gotoAndPlay(animation, skeleton::kNoFade);
            heard.clear();
            int endedOn = -1, heardOn = -1;
            for (int step = 0; step < 120; ++step) {
                dragon->advanceTime(1.0 / 60);
                if (heardOn < 0 && !heard.empty()) heardOn = step;
                if (endedOn < 0 && dragon->isComplete()) endedOn = step;
            }
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0], std::string(animation) + ":" + label);
            EXPECT_GE(endedOn, 0);
            EXPECT_EQ(heardOn, endedOn);
        }
        // "flying" loops and sends "doneFlying" at the end of each wing beat, "doneFly" in it.
        dragon->gotoAndPlay("flying", skeleton::kNoFade);
        heard.clear();
        for (int step = 0; step < 125; ++step) dragon->advanceTime(1.0 / 60);  // over 2 s
        const auto count = [&](const std::string& what) {
            return std::count(heard.begin(), heard.end(), what);
        };
        EXPECT_GE(count("flying:doneFlying"), 2);
        EXPECT_EQ(count("flying:doneFlying"), count("flying:doneFly"));
        EXPECT_EQ(static_cast<std::size_t>(count("flying:doneFlying") + count("flying:doneFly")),
                  heard.size());
        // The loops the race leaves running send nothing that would switch the animation.
        for (const char* quiet : {"idle", "glide", "finish"}) {
            dragon->gotoAndPlay(quiet, skeleton::kNoFade);
            heard.clear();
            for (int step = 0; step < 240; ++step) dragon->advanceTime(1.0 / 60);
            EXPECT_TRUE(heard.empty()) << quiet << " sent " << heard.front();
        }
    }
}

TEST_F(RaceCharacters, PlayerDragonsCarrySheepOnFourBones) {
    for (const char* name : kPlayers) {
        SCOPED_TRACE(name);
        auto set = loadFolder(std::string("textures/1x/DragonRacer/Characters/") + name);
        ASSERT_TRUE(set);
        auto atlas = set->getTextureAtlas(std::string("charTexture") + name);
        ASSERT_TRUE(atlas);
        skeleton::Factory factory;
        auto dragon = buildPlayer(name, *set, factory);
        ASSERT_TRUE(dragon);
        const auto shown = [&] {
            const auto& parts = dragon->display()->parts();
            return std::count_if(parts.begin(), parts.end(), [](const auto& p) { return p.shown; });
        };
        const auto allParts = shown();
        for (const char* bone : {"SHEEP01", "SHEEP02", "SHEEP03", "SHEEP04"}) {
            SCOPED_TRACE(bone);
            EXPECT_TRUE(atlas->getTexture(std::string("!!") + name + "/" + bone)) << "no part";
            ASSERT_TRUE(dragon->hasBone(bone));
            EXPECT_TRUE(dragon->setBoneVisible(bone, false));
            EXPECT_FALSE(dragon->boneVisible(bone));
        }
        // Hiding the four sheep bones takes exactly their four pictures away.
        dragon->advanceTime(0.01);
        EXPECT_EQ(shown() + 4, allParts);
        for (const auto& part : atlas->getNames())
            EXPECT_TRUE(part.starts_with(std::string("!!") + name + "/")) << part;
    }
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(RaceCharacters, ThePlayerDragonsAreTwoDifferentDragons) {
    std::map<std::string, Mean> body;
    std::map<std::string, double> bodyShape;
    for (const char* name : kPlayers) {
        auto set = loadFolder(std::string("textures/1x/DragonRacer/Characters/") + name);
        ASSERT_TRUE(set);
        auto atlas = set->getTextureAtlas(std::string("charTexture") + name);
        ASSERT_TRUE(atlas);
        auto part = atlas->getTexture(std::string("!!") + name + "/body");
        ASSERT_TRUE(part) << name;
        body[name] = meanColour(part->copyPixels());
        bodyShape[name] = part->width() / part->height();
        // The impact clip of the character's folder: frames of one size.
        auto impact = set->getTextures("impact2_");
        ASSERT_GE(impact.size(), 4u) << name;
        for (const auto& frame : impact) {
            EXPECT_EQ(frame->width(), impact[0]->width()) << name;
            EXPECT_EQ(frame->height(), impact[0]->height()) << name;
        }
    }
    // Sablewing is purple (red and blue over green), Thornglide sea-green (green over red).
    EXPECT_GT(body["Sablewing"].r, body["Sablewing"].g + 30);
    EXPECT_GT(body["Sablewing"].b, body["Sablewing"].g + 30);
    EXPECT_GT(body["Thornglide"].g, body["Thornglide"].r + 30);
    // Sablewing is round, Thornglide long and slender.
    EXPECT_GT(bodyShape["Thornglide"], bodyShape["Sablewing"] + 0.4);
}

TEST_F(RaceCharacters, RivalsHaveIdleAndFlyingClipsInTheirOwnColours) {
    auto set = loadFolder("textures/1x/DragonRacer/EnemyDragons");
    ASSERT_TRUE(set);
    const std::pair<const char*, const char*> rivals[] = {
        {"BrumtleCragpaw_00", "BrumtleCragpaw_Flying_00"},
        {"Vardel_TWIN_DRAGON_00", "Vardel_TWIN_DRAGON_Flying_00"},
        {"Embermaw_00", "Embermaw_Flying_00"}};
    std::vector<Mean> colours;
    for (auto [idle, flying] : rivals) {
        SCOPED_TRACE(idle);
        auto a = set->getTextures(idle), b = set->getTextures(flying);
        ASSERT_GE(a.size(), 4u);
        ASSERT_GE(b.size(), 4u);
        // One size for both clips, so that switching clips never moves the rival's centre.
        for (const auto& frame : a) {
            EXPECT_EQ(frame->width(), b[0]->width());
            EXPECT_EQ(frame->height(), b[0]->height());
        }
        for (const auto& frame : b) {
            EXPECT_EQ(frame->width(), b[0]->width());
            EXPECT_EQ(frame->height(), b[0]->height());
        }
        // The clips move: the middle frame is not the first.
        for (const auto* clip : {&a, &b}) {
            auto first = (*clip)[0]->copyPixels(), middle = (*clip)[clip->size() / 2]->copyPixels();
            EXPECT_NE(first.rgba, middle.rgba);
        }
        colours.push_back(meanColour(b[0]->copyPixels()));
    }
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t j = i + 1; j < colours.size(); ++j)
            EXPECT_GT(distance(colours[i], colours[j]), 40) << i << " and " << j << " look alike";
}

// The HUD's pictures fit the way the race lays them out.
TEST_F(RaceCharacters, HudPicturesFitTheirLayout) {
    auto set = loadFolder("textures/1x/DragonRacer/HUD");
    ASSERT_TRUE(set);
    // The meter's four stage pictures are stacked under one pivot: one size. The slider starts
    // at x = its width and y 78 (its centre) inside the bar, so the meter is as wide as the bar
    // and its charge runs from 20 to the bar's width - 20, where the bar's track is drawn.
    auto bar = set->getTexture("TapMeter");
    ASSERT_TRUE(bar);
    auto knob = set->getTexture("Meter_1");
    ASSERT_TRUE(knob);
    for (const char* stage : {"Meter_2", "Meter_3", "Meter_4"}) {
        auto t = set->getTexture(stage);
        ASSERT_TRUE(t) << stage;
        EXPECT_EQ(t->width(), knob->width()) << stage;
        EXPECT_EQ(t->height(), knob->height()) << stage;
    }
    EXPECT_LE(knob->width() * 1.5, bar->width());
    EXPECT_GE(78 - knob->height() / 2, 0);
    EXPECT_LE(78 + knob->height() / 2, bar->height());
    // The place pictures sit at (badge width) / 2 - 18: 36 wide, they are centred on it.
    auto badge = set->getTexture("Lap_Place_Holder");
    ASSERT_TRUE(badge);
    for (const char* place : {"1st", "2nd", "3rd", "4th"}) {
        SCOPED_TRACE(place);
        auto text = set->getTexture(std::string(place) + "_Text");
        auto circle = set->getTexture(std::string(place) + "_Place_Circle");
        ASSERT_TRUE(text && circle);
        EXPECT_EQ(text->width(), 36);
        EXPECT_LE(14 + text->height(), badge->height());
        // A face, shifted 6 towards the circle's round side, stays inside the circle.
        for (const char* face : {"Cragpaw_Face", "SnargSnorl_Face", "Embermaw_Face"}) {
            auto f = set->getTexture(face);
            ASSERT_TRUE(f) << face;
            EXPECT_LE(f->width() + 12, circle->width()) << face;
            EXPECT_LE(f->height(), circle->height()) << face;
        }
    }
    // The tally's rows find the player dragons' faces in the same folder.
    EXPECT_TRUE(set->getTexture("Sablewing_Face"));
    EXPECT_TRUE(set->getTexture("Thornglide_Face"));
    EXPECT_GE(set->getTextures("Tap_").size(), 4u);
}

// Every sound the race registers when it builds a level, from the level's sound folder.
TEST_F(RaceCharacters, RaceSoundsAreThereAndTheLoopsHaveNoSeam) {
    auto set = loadFolder("audio/games/DragonRacer/Game");
    ASSERT_TRUE(set);
    const char* effects[] = {"hit_1",
                             "hit_2",
                             "hit_3",
                             "shark_1",
                             "shark_2",
                             "speedBoost",
                             "speedBoostAppears",
                             "blackSheep",
                             "sheepCollect_1",
                             "sheepCollect_2",
                             "sheepCollect_3",
                             "sheepCollect_4",
                             "sheepCollect_5",
                             "boost_High",
                             "boost_Medium",
                             "boost_Low",
                             "catapult",
                             "charge_High",
                             "charge_Medium",
                             "charge_Low",
                             "lapComplete",
                             "finalLap"};
    for (const char* name : effects) {
        auto sound = set->getSound(name);
        ASSERT_TRUE(sound) << name;
        EXPECT_GT(sound->frames(), 0) << name;
        EXPECT_LT(sound->lengthMs(), 3000) << name << " is too long for an effect";
    }
    for (const char* name : {"Intro1", "IntroVO", "greatjob"})
        EXPECT_TRUE(set->getSound(name)) << name;
    // Sounds picked at random are different sounds.
    const auto samplesOf = [&](const char* name) {
        auto sound = set->getSound(name);
        return sound ? std::vector<std::int16_t>(
                           sound->samples(),
                           sound->samples() + sound->frames() * sound::Sound::kChannels)
                     : std::vector<std::int16_t>();
    };
    EXPECT_NE(samplesOf("hit_1"), samplesOf("hit_2"));
    EXPECT_NE(samplesOf("hit_2"), samplesOf("hit_3"));
    EXPECT_NE(samplesOf("shark_1"), samplesOf("shark_2"));
    for (int i = 1; i < 5; ++i)
        EXPECT_NE(samplesOf(("sheepCollect_" + std::to_string(i)).c_str()),
                  samplesOf(("sheepCollect_" + std::to_string(i + 1)).c_str()));
    // The musics (played with 999 loops) and the wing beats: no silent gap at either end (as
    // an encoder's padding or notes that stop short of the last bar would leave) and no jump
    // where the end runs into the start larger than the sound's own steps there.
    for (const char* name : {"Music_Level_1", "Music_Level_2", "Fast_Music_Level_1",
                             "Fast_Music_Level_2", "flyLoop"}) {
        SCOPED_TRACE(name);
        auto sound = set->getSound(name);
        ASSERT_TRUE(sound);
        const std::int64_t n = sound->frames();
        const std::int16_t* s = sound->samples();  // interleaved left, right
        const auto left = [&](std::int64_t i) {
            return static_cast<double>(s[(i % n) * sound::Sound::kChannels]);
        };
        const auto rms = [&](std::int64_t from, std::int64_t count) {
            double sum = 0;
            for (std::int64_t i = from; i < from + count; ++i) sum += left(i) * left(i);
            return std::sqrt(sum / static_cast<double>(count));
        };
        const std::int64_t w = sound::Sound::kSampleRate / 100;  // 10 ms
        const double whole = rms(0, n);
        EXPECT_GT(rms(0, w), 0.1 * whole) << "silent start";
        EXPECT_GT(rms(n - w, w), 0.1 * whole) << "silent end";
        double largestStep = 0;
        for (std::int64_t i = 0; i < w; ++i)
            largestStep = std::max(largestStep, std::abs(left(i + 1) - left(i)));
        EXPECT_LE(std::abs(left(0) - left(n - 1)), largestStep) << "a click at the seam";
        if (std::string(name) != "flyLoop") {
            EXPECT_GT(sound->lengthMs(), 8000);
        }
    }
}

// Strips of every animation of both dragons on the display layer, with the sheep shown: to
// look at. Each frame the whole dragon stays of modest size (the roll turns it, so its
// bounds may grow up to its diagonal): no part flies off.
TEST_F(RaceCharacters, ShotsOfEveryPlayerAnimation) {
    constexpr int kW = 1366, kH = 768;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    host::Runtime::instance().setOutput(nullptr, renderer);
    host::Runtime::instance().setOutputSize(kW, kH);
    const fs::path out =
        fs::path(std::getenv("VARDEL2_BUILD_DIR") ? std::getenv("VARDEL2_BUILD_DIR") : ".") /
        "shots/racer_dragons";
    fs::create_directories(out);
    for (const char* name : kPlayers) {
        auto set = loadFolder(std::string("textures/1x/DragonRacer/Characters/") + name);
        ASSERT_TRUE(set);
        host::Runtime::instance().setOutput(nullptr, renderer);
        auto layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
        auto& stage = *layer->stage();
        stage.addChild(std::make_shared<gpu::Quad>(kW, kH, 0x9AD7F0));
        skeleton::Factory factory;
        auto dragon = buildPlayer(name, *set, factory);
        ASSERT_TRUE(dragon);
        const char* animations[] = {"idle",   "glide",   "flying", "impact",
                                    "pickUp", "speedUp", "finish", "hit"};
        // One row per animation, eight moments each, in cells of 170 x 96 (half size).
        constexpr int kCellW = 340, kCellH = 192, kCells = 8;
        core::Image strip(kCellW / 2 * kCells, kCellH / 2 * 8);
        for (std::size_t row = 0; row < std::size(animations); ++row) {
            stage.addChild(dragon->display());
            dragon->display()->setPosition(683, 384);
            dragon->gotoAndPlay(animations[row], skeleton::kNoFade);
            for (int cell = 0; cell < kCells; ++cell) {
                if (cell > 0)
                    for (int k = 0; k < 6; ++k) dragon->advanceTime(1.0 / 60);
                core::FrameLoop::instance().runFrame();
                const gpu::Rect box = dragon->display()->getBounds(&stage);
                EXPECT_LT(box.width, 460) << name << " " << animations[row] << " " << cell;
                EXPECT_LT(box.height, 460) << name << " " << animations[row] << " " << cell;
                for (int y = 0; y < kCellH / 2; ++y) {
                    auto* src = static_cast<const std::uint8_t*>(surface->pixels) +
                                (384 - kCellH / 2 + y * 2) * surface->pitch;
                    for (int x = 0; x < kCellW / 2; ++x) {
                        const auto px =
                            reinterpret_cast<const std::uint32_t*>(src)[683 - kCellW / 2 + x * 2];
                        std::uint8_t* p = strip.pixel(cell * kCellW / 2 + x,
                                                      static_cast<int>(row) * kCellH / 2 + y);
                        p[0] = static_cast<std::uint8_t>(px >> 16);
                        p[1] = static_cast<std::uint8_t>(px >> 8);
                        p[2] = static_cast<std::uint8_t>(px);
                        p[3] = 255;
                    }
                }
            }
        }
        core::PngOptions fast;
        fast.opaque = true;
        auto bytes = core::encodePng(strip, fast);
        std::ofstream(out / (std::string(name) + "_animations.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        dragon->dispose();
        layer.reset();
    }
    host::Runtime::instance().setOutput(nullptr, nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// A race frame put together from the pack as the race lays it out (the player at x 390, the
// rivals by their centres, the HUD at its places on a 16:9 screen), for each dragon on its
// level: to look at. Every dragon reads at a glance: between 180 and 400 units wide.
TEST_F(RaceCharacters, ShotOfARaceFrameWithTheHud) {
    constexpr int kW = 1366, kH = 768;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const fs::path out =
        fs::path(std::getenv("VARDEL2_BUILD_DIR") ? std::getenv("VARDEL2_BUILD_DIR") : ".") /
        "shots/racer_dragons";
    fs::create_directories(out);
    const std::pair<const char*, int> runs[] = {{"Sablewing", 1}, {"Thornglide", 2}};
    for (auto [name, level] : runs) {
        SCOPED_TRACE(name);
        auto world = loadFolder("textures/1x/DragonRacer/LevelAssets_" + std::to_string(level));
        auto character = loadFolder(std::string("textures/1x/DragonRacer/Characters/") + name);
        auto rivals = loadFolder("textures/1x/DragonRacer/EnemyDragons");
        auto hud = loadFolder("textures/1x/DragonRacer/HUD");
        ASSERT_TRUE(world && character && rivals && hud);
        host::Runtime::instance().setOutput(nullptr, renderer);
        host::Runtime::instance().setOutputSize(kW, kH);
        auto layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
        auto& stage = *layer->stage();
        const auto picture = [&](assets::AssetSet& set, const std::string& n, double x, double y,
                                 bool centred = false) {
            auto image = std::make_shared<gpu::Image>(set.getTexture(n));
            if (centred) image->setPivot(image->width() / 2, image->height() / 2);
            image->setPosition(x, y);
            stage.addChild(image);
            return image;
        };
        picture(*world, "BG", 0, 0);
        for (int i = 0; i < 3; ++i) picture(*world, "Platform", i * 570, kH - 160);
        // The rivals, by their centres, in their flying clips.
        const std::tuple<const char*, double, double, int> rivalPlaces[] = {
            {"BrumtleCragpaw_Flying_00", 700, 230, 0},
            {"Vardel_TWIN_DRAGON_Flying_00", 1000, 420, 3},
            {"Embermaw_Flying_00", 160, 520, 5}};
        std::vector<gpu::ImagePtr> rivalImages;
        for (auto [clip, x, y, frame] : rivalPlaces) {
            auto frames = rivals->getTextures(clip);
            ASSERT_GT(frames.size(), static_cast<std::size_t>(frame));
            auto image = std::make_shared<gpu::Image>(frames[static_cast<std::size_t>(frame)]);
            image->setPivot(static_cast<int>(image->width() / 2),
                            static_cast<int>(image->height() / 2));
            image->setPosition(x, y);
            stage.addChild(image);
            rivalImages.push_back(image);
        }
        skeleton::Factory factory;
        auto dragon = buildPlayer(name, *character, factory);
        ASSERT_TRUE(dragon);
        for (const char* bone : {"SHEEP03", "SHEEP04"}) dragon->setBoneVisible(bone, false);
        dragon->gotoAndPlay("flying", skeleton::kNoFade);
        dragon->advanceTime(0.1);
        auto player = std::make_shared<gpu::Sprite>();
        player->addChild(dragon->display());
        if (std::string(name) == "Thornglide") dragon->display()->setScale(0.8);
        player->setPosition(390, 360);
        stage.addChild(player);
        // The HUD: counters at the right edge, lap panel at the bottom right, home button, the
        // meter at the top centre with its slider at stage 3, a marker at the right edge for a
        // rival ahead, and the final-lap banner.
        picture(*hud, "Netted_Sheep_Counter", kW - 200 - 15, 10);
        picture(*hud, "Sheep_Counter", kW - 200 - 15, 10);
        picture(*hud, "Holder_Laps", kW - 380 - 20, kH - 110);
        picture(*hud, "Button_Home", 15, 10);
        picture(*hud, "TapMeter", kW / 2.0 - 250, 15);
        for (const char* knob : {"Meter_1", "Meter_2", "Meter_3"})
            picture(*hud, knob, kW / 2.0 - 250 + 280, 15 + 78, true);
        auto circle = picture(*hud, "1st_Place_Circle", kW - 60, 300, true);
        circle->setScaleX(-1);
        picture(*hud, "Cragpaw_Face", kW - 60 - 6, 300, true);
        picture(*hud, "1st_Text", kW - 60, 300 - 54, true);
        picture(*hud, "final_lap", kW / 2.0, 170, true);
        core::FrameLoop::instance().runFrame();

        const gpu::Rect box = player->getBounds(&stage);
        EXPECT_GT(box.width, 180);
        EXPECT_LT(box.width, 400);
        for (const auto& image : rivalImages) {
            EXPECT_GT(image->width(), 180);
            EXPECT_LT(image->width(), 400);
        }
        core::Image shot(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const auto px = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch)[x];
                std::uint8_t* p = shot.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(px >> 16);
                p[1] = static_cast<std::uint8_t>(px >> 8);
                p[2] = static_cast<std::uint8_t>(px);
                p[3] = 255;
            }
        core::PngOptions fast;
        fast.opaque = true;
        auto bytes = core::encodePng(shot, fast);
        std::ofstream(out / (std::string(name) + "_race_frame.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        dragon->dispose();
        layer.reset();
    }
    host::Runtime::instance().setOutput(nullptr, nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

}  // namespace
