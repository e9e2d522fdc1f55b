#pragma once
// A whole race on plain pictures of known sizes: the world's pictures, the HUD's, the
// rivals' clips, a rigged dragon with every animation and frame event the race uses, a
// short silent sound under every name the race plays, and a level file written by the
// test. The numbers the tests expect are written for these sizes.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "games/DragonRacer/Race.h"
#include "platform/sound/sound_manager.h"
#include "tests/app/racer/racer_fixture.h"

namespace racertest {

// The stand-in dragon: a 200 × 100 body centred on the armature's origin, the sheep bones
// inside it. Every animation switches at once (no cross-fade). "impact" and "pickUp" last
// 0.5 s, "speedUp" 0.6 s, each ending with its frame event unless `endingEvents` is false.
nlohmann::json dragonSkeleton(const std::string& name, bool endingEvents = true);
std::shared_ptr<gpu::TextureAtlas> dragonAtlas();
// Adds both under the names the player looks up.
void addDragon(assets::AssetSet& set, const std::string& name, bool endingEvents = true);

// The world's pictures with the race's, the dragons, the rivals and the sounds; `level` is
// the text of "Level_1".
std::shared_ptr<assets::AssetSet> racePictures(const std::string& level);
// A level: the start tile, then `tiles` (whole <tile> elements).
std::string raceLevel(const std::vector<std::string>& tiles);

// Every sound the race plays, each 4 s of silence.
void addSounds(assets::AssetSet& set, sound::SoundManager& sm);

class RaceFixture : public RacerFixture {
  protected:
    ~RaceFixture() override;
    // Builds the race on the stage, with five plain land tiles after the start unless given.
    Race& build(const std::vector<std::string>& tiles = {},
                const std::string& dragon = "Sablewing");
    // The race step through the frames (the harness's clock).
    void steps(int n) { frames(n); }

    sound::SoundManager sm_;
    std::shared_ptr<assets::AssetSet> assets_;
    std::shared_ptr<Race> race_;
};

}  // namespace racertest
