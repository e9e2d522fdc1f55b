#pragma once
// The race's world for one level: the background, the row of five recycled ground tiles
// filled from the level file, the pools of obstacles and pick-ups that move from tile to
// tile, and the objects built with them (start line with basket, net, poof and flying
// sheep; the catapult with the black sheep). It scrolls the tiles and fires their triggers
// (sea creatures, falling spikes, boulder); the race adds the player, the rivals and the
// collisions on top of it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/DragonRacer/Background.h"
#include "games/DragonRacer/Boat.h"
#include "games/DragonRacer/Boulder.h"
#include "games/DragonRacer/Catapult.h"
#include "games/DragonRacer/FallingSpikes.h"
#include "games/DragonRacer/House.h"
#include "games/DragonRacer/LevelFile.h"
#include "games/DragonRacer/Pillar.h"
#include "games/DragonRacer/Shark.h"
#include "games/DragonRacer/Sheep.h"
#include "games/DragonRacer/SpeedBoost.h"
#include "games/DragonRacer/Spikes.h"
#include "games/DragonRacer/StartingIsland.h"
#include "games/DragonRacer/Statue.h"
#include "games/DragonRacer/Tree.h"
#include "games/DragonRacer/levelTile.h"
#include "platform/assets/asset_set.h"
#include "platform/particles/particle_system.h"

class RaceWorld : public gpu::Sprite {
  public:
    static constexpr int MAX_TILES = 5;
    static constexpr double DEFAULT_SPEED = 10.5;
    static constexpr double MAX_SPEED = 16;
    static constexpr double MIN_SPEED = 7;
    static constexpr double START_LINE_Y = 220;
    static constexpr double BASKET_OFFSET_X = 450;
    static constexpr double SHARK_TRIGGER_X = 1366.0 / 2 - 50;  // 633
    static constexpr double BOULDER_DELAY = 1.2;

    // Builds the level's world from the asset set: the background, the tiles, the pools and
    // their companions, and the first five tiles of the file. Null (logged) when the level
    // file is missing or unusable (no tile, no "base"): such a level can never be raced.
    static std::shared_ptr<RaceWorld> make(std::shared_ptr<assets::AssetSet> assets, int level,
                                           const std::string& playerString);
    // The same from a level file already at hand (null: missing).
    static std::shared_ptr<RaceWorld> make(std::shared_ptr<assets::AssetSet> assets, int level,
                                           const std::string& playerString,
                                           const std::shared_ptr<pugi::xml_document>& levelFile);
    RaceWorld(std::shared_ptr<assets::AssetSet> assets, int level, LevelFile levelXML);

    // One step of the scroll, timePassed being the step's seconds: the start line or the
    // catapult, the five tiles with their triggers, then at most one recycled tile.
    // `onTile` runs for each tile that is on screen, after its triggers (the race's
    // collision pass and the rivals' heights).
    void updateTiles(double timePassed, const std::function<void(levelTile&)>& onTile = {});
    // Fills a tile from file tile `tileNum`.
    void setupTile(levelTile& tile);

    // The sea creatures' jump and the boulder's fall, fired by the triggers.
    void playShark(levelTile& tile);
    void dropBoulder();

    // Sounds the world asks for ("shark_1", "shark_2"); the race plays them.
    std::function<void(const std::string&)> playSound;

    int currentLevel;
    double scrollSpeed = DEFAULT_SPEED;
    bool scrollFinishLine = true;
    bool scrollCatapult = false;
    bool tweenSheep = false;

    std::shared_ptr<Background> bg;
    std::vector<std::shared_ptr<levelTile>> scrollingSprites;
    std::vector<gpu::ImagePtr> groundArray;
    std::vector<gpu::ImagePtr> waterArray;
    int tileNum = 0;
    int lastTile = 0;
    int floorOverlap = 30;
    double tileWidth = 0;
    LevelFile levelXML;

    std::vector<std::shared_ptr<Pillar>> pillars1Array, pillars2Array, pillars3Array;
    std::vector<std::shared_ptr<Tree>> treesArray;
    std::vector<std::shared_ptr<Statue>> statuesArray;
    std::vector<std::shared_ptr<Boat>> boatArray;
    std::vector<std::shared_ptr<House>> housesArray;
    std::shared_ptr<Shark> shark, shark2;
    std::vector<std::shared_ptr<SpeedBoost>> speedBoostsArray;
    std::vector<std::shared_ptr<Sheep>> sheepArray;
    std::vector<std::shared_ptr<Spikes>> spikesArray;
    std::vector<std::shared_ptr<FallingSpikes>> fallingSpikesArray;
    std::shared_ptr<Boulder> boulder;
    gpu::MovieClipPtr rope;

    std::shared_ptr<StartingIsland> startLine;
    gpu::ImagePtr basket;
    gpu::ImagePtr net;
    particles::ParticleSystemPtr sheepPoofParticles;
    std::vector<gpu::ImagePtr> sheepParticles;
    std::shared_ptr<Sheep> blackSheep;
    std::shared_ptr<Catapult> catapult;

    // Placements a pool could not serve (the object asked for is still on another tile).
    int refusedPlacements() const { return refused_; }

  private:
    void buildTiles();
    void createReusableAssets(const std::string& playerString);
    void loadInitialScreen();
    void addToTile(const std::vector<std::string>& array, int xmlIndex, levelTile& tile);
    void makePillar(int type, levelTile& tile, double positionY);
    void placeStartLine(levelTile& tile);
    void placeCatapult();
    void moveStartLineGroup(double d);
    void recycleTile();
    void stopRope();
    // The pool's first object when it is free; null (logged) when it is still placed.
    template <typename T>
    std::shared_ptr<T> takeFirst(std::vector<std::shared_ptr<T>>& pool, const char* kind,
                                 bool rotate);
    bool isFree(const gpu::DisplayObject& object, const char* kind);

    std::shared_ptr<assets::AssetSet> assets_;
    int refused_ = 0;
};
