/*
 * Builds, in memory, what a race needs, then puts a live race on the test stage. One half makes a
 * rigged dragon as JSON and draws its atlas from the same small parts table; the other gathers
 * pictures, silent sounds and a level text into one asset set. build() runs these in order: level
 * text, pictures, sounds, then the race made from that set and the fixture's sound manager. Names
 * tie the pieces together, so a name changed in one builder has to change wherever it is looked
 * up. The destructor undoes build() in reverse while the stage still exists.
 */
#include "tests/app/racer/race_fixture.h"

#include "platform/gpu/texture_atlas.h"
#include "platform/sound/sound.h"

namespace racertest {

namespace {

// The names must match the "part" entries written by dragonSkeleton(). The atlas is measured from
// this table, so its page grows with a new row.
struct Part {
    const char* name;
    int w, h;
};
constexpr Part kParts[] = {
    {"dragon/body", 200, 100}, {"dragon/sheep", 30, 24}, {"dragon/black", 30, 24}};

// The single "body" track has two equal key frames, at 0 and at the duration, so the animation
// takes its time without moving anything.
nlohmann::json animation(const std::string& name, double duration, int playTimes,
                         const char* event = nullptr, double eventTime = 0) {
    nlohmann::json a = {
        {"name", name},
        {"duration", duration},
        {"playTimes", playTimes},
        {"bone", nlohmann::json::array(
                     {{{"name", "body"},
                       {"frame", nlohmann::json::array({{{"time", 0}, {"y", 0}},
                                                        {{"time", duration}, {"y", 0}}})}}})}};
    // The key is left out when no label is given. The callers pass the duration as the time, so
    // "impact_End" sits at 0.5 of 0.5 s.
    if (event) a["event"] = nlohmann::json::array({{{"time", eventTime}, {"label", event}}});
    return a;
}

}  // namespace

nlohmann::json dragonSkeleton(const std::string& name, bool endingEvents) {
    nlohmann::json bones =
        nlohmann::json::array({{{"name", "root"}}, {{"name", "body"}, {"parent", "root"}}});
    nlohmann::json slots = nlohmann::json::array(
        {{{"name", "body"}, {"bone", "body"}, {"display", {{{"part", "dragon/body"}}}}}});
    // Offsets from the body bone. The 200 wide body reaches from -100 to 100, so sheep 30 wide fit
    // at all four places.
    const double sheepX[4] = {-60, -25, 10, 50};
    // Bone and slot share a name, SHEEP01 to SHEEP04. The fourth shows the black part, which is
    // why the tests look at SHEEP04 for the black sheep.
    for (int i = 0; i < 4; ++i) {
        const std::string bone = "SHEEP0" + std::to_string(i + 1);
        bones.push_back({{"name", bone}, {"parent", "body"}, {"x", sheepX[i]}, {"y", 20}});
        slots.push_back({{"name", bone},
                         {"bone", bone},
                         {"display", {{{"part", i == 3 ? "dragon/black" : "dragon/sheep"}}}}});
    }
    nlohmann::json animations = nlohmann::json::array(
        {animation("idle", 1, 0), animation("glide", 1, 0), animation("flying", 1, 0),
         animation("impact", 0.5, 1, endingEvents ? "impact_End" : nullptr, 0.5),
         animation("pickUp", 0.5, 1, endingEvents ? "pickup_End" : nullptr, 0.5),
         animation("speedUp", 0.6, 1, endingEvents ? "doneRoll" : nullptr, 0.6),
         animation("finish", 1, 0), animation("hit", 0.5, 1)});
    // For "Sablewing" the atlas entry reads "charTextureSablewing", the very key addDragon()
    // registers the atlas under.
    return {{"name", "charSkeleton" + name},
            {"armature",
             {{{"name", "!!Characters/" + name},
               {"atlas", "charTexture" + name},
               {"fadeTime", 0},
               {"bone", bones},
               {"slot", slots},
               {"animation", animations}}}}};
}

std::shared_ptr<gpu::TextureAtlas> dragonAtlas() {
    // Starts with the left margin of 2 and adds 2 after each part: 2 + 202 + 32 + 32 = 268 wide.
    // The height is the tallest part plus 2 above and below, 104.
    int width = 2, height = 2;
    for (const Part& p : kParts) {
        width += p.w + 2;
        height = std::max(height, p.h + 4);
    }
    core::Image page(width, height);
    // Four bytes make a pixel; alpha 255 leaves the page opaque, gaps included.
    for (std::size_t i = 0; i < page.rgba.size(); i += 4) {
        page.rgba[i] = 90;
        page.rgba[i + 1] = 40;
        page.rgba[i + 2] = 160;
        page.rgba[i + 3] = 255;
    }
    auto atlas = std::make_shared<gpu::TextureAtlas>(gpu::Texture::fromImage(std::move(page)));
    // Repeats the walk that measured the page, so the regions start at x 2, 204 and 236. Both
    // loops must use the same gap, or the last region would run off the page.
    int x = 2;
    for (const Part& p : kParts) {
        atlas->addRegion(p.name, {static_cast<double>(x), 2, static_cast<double>(p.w),
                                  static_cast<double>(p.h)});
        x += p.w + 2;
    }
    return atlas;
}

void addDragon(assets::AssetSet& set, const std::string& name, bool endingEvents) {
    set.addObject("charSkeleton" + name,
                  std::make_shared<nlohmann::json>(dragonSkeleton(name, endingEvents)));
    set.addTextureAtlas("charTexture" + name, dragonAtlas());
}

// The texts are joined unchecked, in order. The start tile comes first, so tiles[0] becomes the
// world's tile 1.
std::string raceLevel(const std::vector<std::string>& tiles) {
    std::string text =
        R"(<Tiles><tile type="lowLand" point="-1"><tileObjects>base</tileObjects></tile>)";
    for (const auto& t : tiles) text += t;
    return text + "</Tiles>";
}

void addSounds(assets::AssetSet& set, sound::SoundManager& sm) {
    static const char* kNames[] = {"hit_1",
                                   "hit_2",
                                   "hit_3",
                                   "speedBoost",
                                   "shark_1",
                                   "shark_2",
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
                                   "greatjob",
                                   "finalLap",
                                   "Music_Level_1",
                                   "Music_Level_2",
                                   "Fast_Music_Level_1",
                                   "Fast_Music_Level_2",
                                   "tapToContinue",
                                   "flyLoop"};
    // One sound object serves all the names. It holds 4 s of 44100 Hz samples for two channels,
    // and it goes to both the asset set and the manager.
    auto silence = sound::Sound::fromSamples(
        std::vector<std::int16_t>(static_cast<std::size_t>(4 * 44100 * 2), 0));
    for (const char* name : kNames) {
        set.addSound(name, silence);
        sm.add(name, silence);
    }
}

std::shared_ptr<assets::AssetSet> racePictures(const std::string& level) {
    auto set = worldPictures();
    // Several expected numbers in the tests come from these sizes: the 60 wide counter gives 1366
    // - 60 - 15, the 500 wide meter gives 683 - 250.
    const struct {
        const char* name;
        int w, h;
    } pictures[] = {
        {"Netted_Sheep_Counter", 60, 60},
        {"Sheep_Counter", 60, 60},
        {"Sheep_Plus", 80, 50},
        {"Sheep_Minus", 80, 50},
        {"plus3", 80, 50},
        {"minus3", 80, 50},
        {"TapMeter", 500, 60},
        {"Meter_1", 40, 60},
        {"Meter_2", 40, 60},
        {"Meter_3", 40, 60},
        {"Meter_4", 40, 60},
        {"Holder_Laps", 300, 90},
        {"Lap_Place_Holder", 120, 80},
        {"1st_Text", 50, 30},
        {"2nd_Text", 50, 30},
        {"3rd_Text", 50, 30},
        {"4th_Text", 50, 30},
        {"1st_Place_Circle", 100, 100},
        {"2nd_Place_Circle", 100, 100},
        {"3rd_Place_Circle", 100, 100},
        {"4th_Place_Circle", 100, 100},
        {"Cragpaw_Face", 70, 70},
        {"Embermaw_Face", 70, 70},
        {"SnargSnorl_Face", 70, 70},
        {"final_lap", 400, 100},
        {"lap2", 400, 100},
        {"Great", 500, 200},
        {"WhiteSheep_03", 90, 80},
    };
    for (const auto& p : pictures) addPicture(*set, p.name, p.w, p.h);
    addFrames(*set, "impact2_", 3, 60, 60);
    addFrames(*set, "BrumtleCragpaw_00", 4, 200, 120);
    addFrames(*set, "BrumtleCragpaw_Flying_00", 4, 200, 120);
    // The widest of the rivals' clips. Its 220 is the distance the rivals wait off the left edge.
    addFrames(*set, "Vardel_TWIN_DRAGON_00", 4, 220, 140);
    addFrames(*set, "Vardel_TWIN_DRAGON_Flying_00", 4, 220, 140);
    addFrames(*set, "Embermaw_00", 4, 210, 130);
    addFrames(*set, "Embermaw_Flying_00", 4, 210, 130);
    addDragon(*set, "Sablewing");
    addDragon(*set, "Thornglide");
    addPicture(*set, "Thornglide_Basket", 140, 90);
    set->addXml("Level_1", xmlDocument(level));
    return set;
}

// race_ is null when a test never built a race or has already reset it. The member keeps the race
// alive through destroy() and the removal, and this body runs before the base fixture is torn
// down.
RaceFixture::~RaceFixture() {
    if (race_) {
        race_->destroy();
        race_->removeFromParent(true);
    }
    race_.reset();
}

// Short lists are filled up to five tiles, so one given tile is followed by four of plain land;
// longer lists stay as they are. A second call neither destroys the earlier race nor takes it off
// the stage, so tests that build in a loop do both first.
Race& RaceFixture::build(const std::vector<std::string>& tiles, const std::string& dragon) {
    std::vector<std::string> level = tiles;
    while (level.size() < 5) level.push_back(R"(<tile type="land" point="-1"/>)");
    assets_ = racePictures(raceLevel(level));
    addSounds(*assets_, sm_);
    race_ = Race::make(assets_, 1, dragon, sm_);
    // A fatal ASSERT cannot stand here, because it returns without a value and this function
    // returns a reference.
    EXPECT_TRUE(race_);
    stage().addChild(race_);
    return *race_;
}

}  // namespace racertest
