/*
 * Builds and runs the scrolling row of ground tiles of one level, dressing each tile with
 * obstacles taken from fixed pools. The constructor makes the tiles, createReusableAssets fills
 * the pools, and loadInitialScreen lays out the first row; make runs them in that order because
 * filling a tile already needs the pools and the start line. From then on updateTiles shifts
 * everything left, fires the triggers and passes the tile that has left the stage to recycleTile,
 * which moves it to the right end and refills it through setupTile and addToTile. An object's
 * parent tells whether it is in use, so nothing is created after start-up: a request for an object
 * still on another tile is counted and dropped.
 */
#include "games/DragonRacer/RaceWorld.h"

#include <algorithm>

#include "Zentrova.h"
#include "platform/assets/xml.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/tween/tweener.h"

namespace {

constexpr double kStageWidth = Zentrova::STAGE_WIDTH;
constexpr double kStageHeight = Zentrova::STAGE_HEIGHT;

// Types 1 and 2 have their own pools; any other number, such as 0 or 7, falls into pool 3, so a
// pillar request always maps to a pool.
int pillarPool(int type) {
    return type == 1 || type == 2 ? type : 3;
}

}  // namespace

std::shared_ptr<RaceWorld> RaceWorld::make(std::shared_ptr<assets::AssetSet> assets, int level,
                                           const std::string& playerString) {
    // The file is fetched in its own statement because the next call moves assets away.
    auto levelFile = assets->getXml("Level_" + std::to_string(level));
    return make(std::move(assets), level, playerString, levelFile);
}

std::shared_ptr<RaceWorld> RaceWorld::make(std::shared_ptr<assets::AssetSet> assets, int level,
                                           const std::string& playerString,
                                           const std::shared_ptr<pugi::xml_document>& levelFile) {
    std::optional<LevelFile> file = LevelFile::read(levelFile, "Level_" + std::to_string(level));
    // Returning here, before anything is built, means that a world that exists always has a level
    // file that could be read.
    if (!file) return nullptr;
    auto world = std::make_shared<RaceWorld>(std::move(assets), level, std::move(*file));
    // Must come before loadInitialScreen: a "base" tile among the first five dereferences
    // startLine, basket, net and the poof, and all other requests draw on the pools.
    world->createReusableAssets(playerString);
    world->loadInitialScreen();
    return world;
}

RaceWorld::RaceWorld(std::shared_ptr<assets::AssetSet> assets, int level, LevelFile file)
    : currentLevel(level), levelXML(std::move(file)), assets_(std::move(assets)) {
    // Read from the member, since the file parameter has been moved from by now.
    lastTile = levelXML.lastTile();
    bg = addChild(std::make_shared<Background>(assets_, currentLevel));
    bg->setX(0);
    buildTiles();
}

// Creates the tiles without placing or filling them. On level 2 each tile also gets a water
// picture at the same index of waterArray; the two vectors must stay in step, because setupTile
// finds a tile's water by its index.
void RaceWorld::buildTiles() {
    auto platform = assets_->getTexture("Platform");
    for (int i = 0; i < MAX_TILES; ++i) {
        auto ground = racerImage(platform, "Platform");
        ground->setName("ground_" + std::to_string(i));
        ground->setVisible(false);
        groundArray.push_back(ground);
        scrollingSprites.push_back(addChild(std::make_shared<levelTile>(ground, currentLevel)));
    }
    if (currentLevel == 2) {
        auto water = assets_->getTexture("caveWater");
        // The index is read once, before the insertions. With the background at 0 and the tiles at
        // 1 to 5, the water pictures take 1 to 5 and push the tiles to 6 to 10, so all the water
        // lies behind all the tiles.
        const int firstTile = getChildIndex(scrollingSprites.front().get());
        for (int i = 0; i < MAX_TILES; ++i) {
            auto picture = racerImage(water, "caveWater");
            picture->setVisible(false);
            waterArray.push_back(addChildAt(picture, firstTile + i));
        }
    }
    tileWidth = scrollingSprites.front()->width() - floorOverlap;
}

// Makes the objects that tiles borrow, most of them without a parent, which is what marks them as
// free. Pools that a level does not use stay empty or null, and addToTile then skips such requests
// without counting a refusal.
void RaceWorld::createReusableAssets(const std::string& playerString) {
    const assets::AssetSet& a = *assets_;
    const int perType = currentLevel == 1 ? 2 : 3;
    for (int i = 0; i < perType; ++i) {
        pillars1Array.push_back(std::make_shared<Pillar>("1", a, "Pillar01"));
        pillars2Array.push_back(std::make_shared<Pillar>("2", a, "Pillar02"));
        pillars3Array.push_back(std::make_shared<Pillar>("3", a, "Pillar03"));
    }
    // The order matters: treeType in the level file is the index into this list, so 0 is "small"
    // and 3 is "bunch". The statues below are indexed by statueType in the same way.
    for (const char* kind : {"small", "med", "large", "bunch"})
        treesArray.push_back(std::make_shared<Tree>(kind, a));
    for (const char* picture : {"Statue01", "Statue02", "Statue03"})
        statuesArray.push_back(std::make_shared<Statue>(a, picture));
    for (int i = 0; i < 2; ++i) boatArray.push_back(std::make_shared<Boat>(racerImage(a, "Boat")));
    if (currentLevel == 1) {
        for (int i = 0; i < 2; ++i)
            housesArray.push_back(std::make_shared<House>(racerImage(a, "house")));
        shark = std::make_shared<Shark>(racerClip(a, "Tidejolt_"));
        shark2 = std::make_shared<Shark>(racerClip(a, "Tidejolt_"));
    }
    for (int i = 0; i < 3; ++i)
        speedBoostsArray.push_back(std::make_shared<SpeedBoost>(racerClip(a, "WindTunnel_0")));
    for (int i = 0; i < 3; ++i)
        sheepArray.push_back(std::make_shared<Sheep>(racerClip(a, "WhiteSheep_"), false));
    if (currentLevel == 2) {
        for (int i = 0; i < 4; ++i) spikesArray.push_back(std::make_shared<Spikes>(a));
        for (int i = 0; i < 4; ++i)
            fallingSpikesArray.push_back(std::make_shared<FallingSpikes>(a));
        boulder = std::make_shared<Boulder>(a);
    }
    // There is one rope for the whole level, so one sheep at a time can hang from it. It stays on
    // the frame clock but stopped, and the listener stops it again each time it completes a run.
    rope = racerClip(a, "rope_00");
    rope->setName("rope");
    rope->setTouchable(false);
    addToFrameClock(rope);
    rope->stop();
    rope->addEventListener(gpu::events::kComplete, [this](core::Event&) { stopRope(); }, {this, 1});

    // The start line and its companions, behind every tile (and every water picture).
    const gpu::DisplayObject* backmost = scrollingSprites.front().get();
    if (!waterArray.empty()) backmost = waterArray.front().get();
    int behindTiles = getChildIndex(backmost);
    // Each insertion advances the index, so later objects are drawn over earlier ones while all
    // stay behind the tiles. On level 1 the start line takes index 1, the basket 2, the three
    // sheep 3 to 5, the net 6 and the poof 7, and the first tile moves to 8.
    auto insert = [&](const gpu::DisplayObjectPtr& object) { addChildAt(object, behindTiles++); };
    startLine = std::make_shared<StartingIsland>(a, currentLevel);
    startLine->setPosition(scrollingSprites.front()->x(), START_LINE_Y);
    insert(startLine);
    basket = racerImage(a, playerString + "_Basket");
    basket->setPivot(basket->width() / 2, basket->height() / 2);
    // With its pivot at the centre, the basket's top edge meets the bottom of the start line as
    // placed here. placeStartLine later changes only the x of basket, net and poof, so their
    // heights come from here.
    basket->setPosition(startLine->x() + BASKET_OFFSET_X,
                        START_LINE_Y + startLine->height() + basket->height() / 2);
    insert(basket);
    auto flying = a.getTexture("WhiteSheep_03");
    for (double turn : {0.0, 75.0, 150.0}) {
        auto sheep = racerImage(flying, "WhiteSheep_03");
        sheep->setScale(0.6);
        // The pivot is in unscaled coordinates, so it uses the texture's size and not width(),
        // which the 0.6 scale has already reduced. A missing texture gives a pivot of 0.
        sheep->setPivot(sheep->texture() ? sheep->texture()->width() / 2 : 0,
                        sheep->texture() ? sheep->texture()->height() / 2 : 0);
        // Hidden sheep are passed over by moveStartLineGroup until something makes them visible.
        sheep->setVisible(false);
        sheep->setRotation(turn);
        sheepParticles.push_back(sheep);
        insert(sheep);
    }
    net = racerImage(a, "netOL");
    net->setPivot(net->width() / 2, net->height() / 2);
    net->setPosition(basket->x(), basket->y());
    insert(net);
    std::optional<particles::EmitterConfig> poof;
    if (auto pex = a.getXml("sheepPoof"))
        poof = particles::EmitterConfig::fromPex(assets::canonicalXml(*pex), "sheepPoof");
    if (!poof) core::Log::error("DragonRacer: particle description sheepPoof is missing");
    // The system is created even without its description, from a default configuration, so the
    // code that moves the start line group needs no null check.
    sheepPoofParticles = std::make_shared<particles::ParticleSystem>(
        poof.value_or(particles::EmitterConfig{}), a.getTexture("sheepPoof"));
    sheepPoofParticles->setPosition(basket->x(), net->y());
    sheepPoofParticles->setTouchable(false);
    addToFrameClock(sheepPoofParticles);
    insert(sheepPoofParticles);

    // The black sheep must exist first, as the catapult is built around it. Added last, the
    // catapult is drawn in front of the tiles, and it waits beyond the right edge until
    // placeCatapult is called.
    blackSheep = std::make_shared<Sheep>(racerClip(a, "BlackSheep_"), true);
    blackSheep->playFalling();
    catapult = addChild(std::make_shared<Catapult>(a, blackSheep));
    catapult->setPosition(kStageWidth + catapult->width(), kStageHeight - catapult->height());
}

void RaceWorld::loadInitialScreen() {
    for (int i = 0; i < MAX_TILES; ++i) {
        levelTile& tile = *scrollingSprites[static_cast<std::size_t>(i)];
        // Neighbouring tiles overlap by floorOverlap: with a width of 300 the steps are 270,
        // giving offsets 0, 270, 540 and so on. The position is set before setupTile because
        // placeStartLine reads the tile's x.
        tile.setPosition(Zentrova::STAGE_OFFSET + i * (tile.width() - floorOverlap),
                         kStageHeight - tile.height());
        if (currentLevel == 2) {
            auto& water = waterArray[static_cast<std::size_t>(i)];
            water->setPosition(tile.x(), kStageHeight - water->height());
        }
        setupTile(tile);
    }
}

void RaceWorld::setupTile(levelTile& tile) {
    // The tile is emptied before new objects are chosen, because isFree treats anything with a
    // parent as taken.
    tile.emptyTile();
    // lastTile works as an exclusive end: with 20, tiles 0 to 19 are used and then 0 again. The
    // test is for equality, so tileNum must not be set beyond lastTile from outside.
    if (tileNum == lastTile) tileNum = 0;
    const auto slot =
        static_cast<std::size_t>(std::find_if(scrollingSprites.begin(), scrollingSprites.end(),
                                              [&](const auto& t) { return t.get() == &tile; }) -
                                 scrollingSprites.begin());
    gpu::Image* water =
        currentLevel == 2 && slot < waterArray.size() ? waterArray[slot].get() : nullptr;
    // A recycled picture may still be showing from its previous use, so it is hidden first and
    // shown again only for a "water" tile.
    if (water) water->setVisible(false);
    const LevelFile::Tile& data = levelXML.tile(tileNum);
    const std::string& type = data.text("type");
    if (type == "land") {
        tile.setFloorVisilbe(true);
    } else if (type == "lowLand") {
        tile.setFloorVisilbe(true, true);
    } else {
        if (type == "water" && water) water->setVisible(true);
        // Reached by "water" and by every type name not listed above: neither has a floor.
        tile.setFloorVisilbe(false);
    }
    tile.setNum(tileNum);
    tile.setPoint(data.real("point"));
    if (!data.objects().empty()) addToTile(data.objects(), tileNum, tile);
    // Advanced last, because addToTile reads this file tile and isFree names tileNum in its log
    // message.
    ++tileNum;
}

// Not a plain query: each refusal is logged and raises the count behind refusedPlacements, so ask
// only when about to place the object.
bool RaceWorld::isFree(const gpu::DisplayObject& object, const char* kind) {
    if (!object.parent()) return true;
    ++refused_;
    core::Log::error(std::string("DragonRacer: tile ") + std::to_string(tileNum) +
                     " asks for more of \"" + kind +
                     "\" than the level's pool holds; it is left out");
    return false;
}

template <typename T>
std::shared_ptr<T> RaceWorld::takeFirst(std::vector<std::shared_ptr<T>>& pool, const char* kind,
                                        bool rotate) {
    if (pool.empty()) return nullptr;
    std::shared_ptr<T> object = pool.front();
    // Only the front object is examined, even if a later one is free. With rotation the front is
    // normally the one handed out longest ago: {A, B} gives A and becomes {B, A}, so the next
    // request gets B.
    if (!isFree(*object, kind)) return nullptr;
    if (rotate) std::rotate(pool.begin(), pool.begin() + 1, pool.end());
    return object;
}

void RaceWorld::makePillar(int type, levelTile& tile, double positionY) {
    auto& pool = pillarPool(type) == 1   ? pillars1Array
                 : pillarPool(type) == 2 ? pillars2Array
                                         : pillars3Array;
    if (auto pillar = takeFirst(pool, "pillar", true)) tile.addPillar(pillar, positionY);
}

void RaceWorld::addToTile(const std::vector<std::string>& array, int xmlIndex, levelTile& tile) {
    const LevelFile::Tile& F = levelXML.tile(xmlIndex);
    for (const std::string& kind : array) {
        if (kind == "pillar") {
            makePillar(F.whole("pillarType"), tile, F.real("pillarPosition"));
        } else if (kind == "pillars") {
            // Both pillars may come from the same pool. On level 1 a pool holds two, so a tile
            // with two pillars of one type uses it up, and further requests for that type are
            // refused until this tile is emptied.
            makePillar(F.whole("pillarType2"), tile, F.real("pillar2Y"));
            makePillar(F.whole("pillarType1"), tile, F.real("pillar1Y"));
        } else if (kind == "tree") {
            const int type = F.whole("treeType");
            // An index outside the list is skipped silently and does not count as a refusal.
            if (type < 0 || type >= static_cast<int>(treesArray.size())) continue;
            // Trees are picked by index and not rotated, as the index decides the kind. There is
            // one of each, so the same kind cannot stand on two tiles at once.
            auto& tree = treesArray[static_cast<std::size_t>(type)];
            if (!isFree(*tree, "tree")) continue;
            // The tree gets the pillar's height only when the file says "pillar"; otherwise -1 is
            // passed in place of a height.
            const double p = F.text("treePositionY") == "pillar" ? F.real("pillarPosition") : -1;
            tile.addTree(tree, F.text("treePositionX"), p);
        } else if (kind == "shark") {
            // The two are placed together or not at all. If the first is busy the second is not
            // asked, so a failed pair counts as one refusal.
            if (!shark || !shark2 || !isFree(*shark, "shark") || !isFree(*shark2, "shark"))
                continue;
            tile.addShark(shark, shark2);
        } else if (kind == "boat") {
            if (auto boat = takeFirst(boatArray, "boat", true)) tile.addBoat(boat);
        } else if (kind == "statue") {
            const int type = F.whole("statueType");
            if (type < 0 || type >= static_cast<int>(statuesArray.size())) continue;
            auto& statue = statuesArray[static_cast<std::size_t>(type)];
            if (!isFree(*statue, "statue")) continue;
            tile.addStatue(statue, F.text("statuePositionY"), F.text("statuePositionX"));
        } else if (kind == "house") {
            if (auto house = takeFirst(housesArray, "house", true))
                tile.addHouse(house, F.text("housePositionX"));
        } else if (kind == "speedBoost") {
            if (auto boost = takeFirst(speedBoostsArray, "speedBoost", true))
                tile.addSpeedBoost(boost, F.whole("speedBoostPosition"));
        } else if (kind == "speedBoostBunch") {
            // The row serves both as pool index and as position 0, 1 or 2. Each boost is checked
            // separately, so a busy one leaves a gap instead of cancelling the bunch.
            for (std::size_t row = 0; row < 3 && row < speedBoostsArray.size(); ++row)
                if (isFree(*speedBoostsArray[row], "speedBoost"))
                    tile.addSpeedBoost(speedBoostsArray[row], static_cast<int>(row));
        } else if (kind == "spikes") {
            if (auto spikes = takeFirst(spikesArray, "spikes", true))
                tile.addSpikes(spikes, F.text("spikeType"), F.text("spikeY"));
        } else if (kind == "fallingSpike") {
            if (auto spikes = takeFirst(fallingSpikesArray, "fallingSpike", true))
                tile.addFallingSpikes(spikes, F.real("spikeSpeed"));
        } else if (kind == "boulder") {
            if (boulder && isFree(*boulder, "boulder"))
                tile.addBoulder(boulder, F.real("boulderPosition"));
        } else if (kind == "sheep") {
            auto sheep = takeFirst(sheepArray, "sheep", true);
            if (!sheep) continue;
            // The rope is asked for only when the file wants it. If it is in use, the refusal is
            // counted and the sheep is still placed, without a rope.
            const bool onRope = F.text("rope") == "true" && isFree(*rope, "rope");
            tile.addSheep(sheep, F.text("sheepPositionX"), F.text("sheepPosition"),
                          onRope ? rope : nullptr);
        } else if (kind == "base") {
            placeStartLine(tile);
        } else if (kind == "catapult") {
            placeCatapult();
            tile.setCatapult(true);
        }
    }
}

void RaceWorld::placeStartLine(levelTile& tile) {
    // The island reaches 50 below the floor line: with the floor at 700 and a height of 300, its
    // top is at 450 and its bottom at 750.
    startLine->setPosition(tile.x(), tile.getFloorY() - startLine->height() + 50);
    basket->setX(startLine->x() + BASKET_OFFSET_X);
    net->setX(basket->x());
    sheepPoofParticles->setX(basket->x());
    tile.setFinishLine(true);
    scrollFinishLine = true;
}

void RaceWorld::placeCatapult() {
    catapult->reset();
    // The x is worked out from the stage and not from the tile that asked for the catapult.
    catapult->setX(kStageWidth + catapult->width() - Zentrova::STAGE_OFFSET +
                   (currentLevel == 2 ? 25 : 0));
    scrollCatapult = true;
}

void RaceWorld::stopRope() {
    rope->stop();
}

void RaceWorld::moveStartLineGroup(double d) {
    // These four move first, so the sheep below are compared with the basket's new position.
    for (gpu::DisplayObject* object : {static_cast<gpu::DisplayObject*>(startLine.get()),
                                       static_cast<gpu::DisplayObject*>(basket.get()),
                                       static_cast<gpu::DisplayObject*>(net.get()),
                                       static_cast<gpu::DisplayObject*>(sheepPoofParticles.get())})
        object->setX(object->x() - d);
    bool allVisible = true, anyMoved = false;
    for (auto& sheep : sheepParticles) {
        if (!sheep->visible()) {
            allVisible = false;
            continue;
        }
        sheep->setX(sheep->x() - d);
        // While tweenSheep is set, each visible sheep turns and closes in on the basket by 5 per
        // call, whatever the step's duration. A sheep 100 to the left of the basket gains 5 on it
        // each time and stops after 17 calls, at 15 to the left.
        if (!tweenSheep) continue;
        sheep->setRotation(sheep->rotation() + 5);
        if (sheep->x() < basket->x() - 15) {
            sheep->setX(sheep->x() + 5);
            anyMoved = true;
        }
        if (sheep->y() < basket->y()) {
            sheep->setY(sheep->y() + 5);
            anyMoved = true;
        }
    }
    // The flight ends only when all the sheep are visible and none moved in this call, so a sheep
    // still hidden keeps it going.
    if (tweenSheep && allVisible && !anyMoved) tweenSheep = false;
    // Once past the left edge the group is left where it is until placeStartLine brings it back.
    if (startLine->x() + startLine->width() < 0) scrollFinishLine = false;
}

void RaceWorld::updateTiles(double timePassed, const std::function<void(levelTile&)>& onTile) {
    // The distance is speed times seconds times 50: at speed 10.5 a step of 0.02 s moves
    // everything by 10.5.
    const double d = scrollSpeed * timePassed * 100 / 2;
    // The start line has priority: while its group scrolls, the catapult stands still even if
    // scrollCatapult is set.
    if (scrollFinishLine) {
        moveStartLineGroup(d);
    } else if (scrollCatapult) {
        catapult->setX(catapult->x() - d);
        if (catapult->x() + catapult->width() < 0) scrollCatapult = false;
    }
    // Recycling waits until the loop is over, because it rotates the vectors being walked by
    // index.
    bool tileOffscreen = false;
    for (std::size_t i = 0; i < scrollingSprites.size(); ++i) {
        levelTile& tile = *scrollingSprites[i];
        tile.setX(tile.x() - d);
        if (currentLevel == 2 && i < waterArray.size()) waterArray[i]->setX(waterArray[i]->x() - d);
        // At most one trigger fires for a tile in a step, in the order sea creatures, spike,
        // boulder. A tile whose creatures are not yet due can still fire one of the others.
        if (tile.getShark() && tile.x() >= SHARK_TRIGGER_X) {
            playShark(tile);
        } else if (tile.getSpike() > -1) {
            tile.dropSpike();
        } else if (tile.getBoulder()) {
            // Cleared at once, so the following steps do not schedule the fall again.
            tile.setBoulder(false);
            // A weak pointer lets the world be destroyed during the delay; the call then does
            // nothing.
            std::weak_ptr<DisplayObject> weak = weak_from_this();
            tween::Tweener::instance().delayedCall(
                BOULDER_DELAY,
                [weak] {
                    if (auto self = weak.lock()) static_cast<RaceWorld&>(*self).dropBoulder();
                },
                {this, "dropBoulder"});
        }
        if (tile.x() + tile.width() < Zentrova::STAGE_OFFSET)
            tileOffscreen = true;
        else if (onTile)
            onTile(tile);
    }
    if (tileOffscreen) recycleTile();
}

void RaceWorld::recycleTile() {
    auto first = scrollingSprites.front();
    const auto& last = scrollingSprites.back();
    // Computed before the rotation, since last refers to the vector's back slot, which afterwards
    // holds the moved tile itself. With the last tile at 1080 and a width of 300, the new x is
    // 1350.
    first->setX(last->x() + first->width() - floorOverlap);
    std::rotate(scrollingSprites.begin(), scrollingSprites.begin() + 1, scrollingSprites.end());
    if (currentLevel == 2 && !waterArray.empty()) {
        auto water = waterArray.front();
        water->setX(waterArray.back()->x() + water->width() - floorOverlap);
        // Rotated together with the tiles to keep the indices matched.
        std::rotate(waterArray.begin(), waterArray.begin() + 1, waterArray.end());
    }
    // Comes last, so that a "base" tile places the start line from the tile's new x.
    setupTile(*first);
}

void RaceWorld::playShark(levelTile& tile) {
    // Cleared before the null check, so the trigger fires once even when there are no creatures.
    tile.setShark(false);
    if (!shark || !shark2) return;
    shark->addToJuggler();
    shark2->addToJuggler();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    tween::Tweener::instance().delayedCall(
        0.5,
        [weak] {
            auto self = std::static_pointer_cast<RaceWorld>(weak.lock());
            if (!self) return;
            self->shark->playShark();
            self->shark2->playShark();
            if (self->playSound)
                self->playSound(core::Random::instance().uniform() < 0.5 ? "shark_1" : "shark_2");
            // Counted from the trigger, the first creature starts to rise after 0.5 + 0.8 = 1.3 s
            // and the second after 1.6 s. Each goes up by 0.8 of its height, so one at y 500 and
            // 100 high heads for 420, and then returns.
            double delay = 0.8;
            for (auto& creature : {self->shark, self->shark2}) {
                tween::Tweener::instance().to(creature, 1.2,
                                              {{"y", creature->y() - 0.8 * creature->height()}},
                                              {.delay = delay, .repeat = 1, .yoyo = true});
                delay = 1.1;
            }
        },
        {this, "startShark"});
}

// The fall has two stages: a slow tilt off its place, from (200, 100) to (185, 108) for example,
// and then, once that is complete, a drop to 50 below the stage height. The weak pointer keeps the
// pending callback from holding on to the boulder.
void RaceWorld::dropBoulder() {
    if (!boulder) return;
    std::weak_ptr<DisplayObject> weakBoulder = boulder;
    auto& tweener = tween::Tweener::instance();
    tweener.to(boulder, 0.8, {{"x", boulder->x() - 15}, {"y", boulder->y() + 8}, {"rotation", -25}},
               {.ease = "linear", .onComplete = [weakBoulder] {
                    if (weakBoulder.expired()) return;
                    tween::Tweener::instance().to(weakBoulder, 2,
                                                  {{"y", kStageHeight + 50}, {"rotation", -250}});
                }});
}
