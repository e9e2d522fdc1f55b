/*
 * Runs one race from the intro's first frame to the tap that hands over the result. onUpdate does
 * the work of a frame: it measures the time step, advances the animations, settles the scroll
 * speed, moves the tiles with the collision pass, and then moves the player and the rivals. The
 * dragons stay near their places on screen while the world scrolls, so most events act through
 * world->scrollSpeed and the flags that bring it back to DEFAULT_SPEED. Flags pick the phase:
 * boostMeterStarted, gameStarted, finished and then gameOver. The finish line drives the end:
 * crossFinishLine starts the banking, bankSheep calls finishRace after the last lap, and the
 * roll-out sets gameOver.
 */
#include "games/DragonRacer/Race.h"

#include <algorithm>

#include "Zentrova.h"
#include "games/DragonRacer/RacerObject.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/touch.h"
#include "platform/host/runtime.h"

namespace {

constexpr double kStageWidth = Zentrova::STAGE_WIDTH;
constexpr double kStageHeight = Zentrova::STAGE_HEIGHT;
// Read in the order of the loop in loadRivalDragons; setDragonPositions walks the rivals in
// another order.
constexpr double kRivalsY[3] = {60, 360, 520};  // Cragpaw, SnargSnorl, Embermaw
// The away height is above the stage: the meter is built there, startMeter drops it in and
// startGame sends it back.
constexpr double kMeterY = 15, kMeterAway = -150;
constexpr double kShake = 8;
constexpr double kCounterDrop = 80;
constexpr int kMusicLoops = 999;

// Two rectangles meet when they overlap.
bool meets(const gpu::Rect& a, const gpu::Rect& b) {
    // The comparisons are strict, so rectangles that share just an edge do not meet: one that ends
    // at x 10 misses one that starts at x 10.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

std::shared_ptr<gpu::TextField> counterText(double w, const std::string& text, double size,
                                            std::uint32_t colour) {
    auto field = std::make_shared<gpu::TextField>(w, 80, text, "Vardel2FONT", size, colour);
    field->setTouchable(false);
    return field;
}

std::int64_t clockNow() {
    return host::Runtime::instance().milliseconds();
}

}  // namespace

// Building is split from the constructor because build hands out weak references to the race, and
// those exist once a shared pointer owns it.
std::shared_ptr<Race> Race::make(std::shared_ptr<assets::AssetSet> assets, int level,
                                 const std::string& playerString, sound::SoundManager& sm) {
    auto world = RaceWorld::make(assets, level, playerString);
    if (!world) {
        core::Log::error("DragonRacer: level " + std::to_string(level) + " cannot be raced");
        return nullptr;
    }
    auto race =
        std::make_shared<Race>(std::move(assets), std::move(world), level, playerString, sm);
    race->build();
    return race;
}

Race::Race(std::shared_ptr<assets::AssetSet> assets, std::shared_ptr<RaceWorld> raceWorld,
           int levelNumber, const std::string& character, sound::SoundManager& sm)
    : level(levelNumber),
      playerString(character),
      world(std::move(raceWorld)),
      assets_(std::move(assets)),
      sm_(sm) {}

Race::~Race() {
    // Delayed calls are keyed by this object's address, so they go before the address can belong
    // to something else.
    tween::Tweener::instance().killDelayedCallsOf(this);
}

// The order of the addChild calls is the drawing order, back to front: world, markers, falling
// sheep, HUD. buildHud has to run before loadRivalDragons, which looks up the player's child
// index.
void Race::build() {
    const assets::AssetSet& a = *assets_;
    addChild(world);
    world->playSound = [this](const std::string& name) { sm_.play(name, effectsVolume()); };
    for (const char* place : {"1st", "2nd", "3rd", "4th"})
        positionMarkers.push_back(addChild(std::make_shared<PositionMarker>(a, place)));

    fallingSheep = racerImage(a, "WhiteSheep_03");
    fallingSheep->setVisible(false);
    // The centred pivot lets the sheep spin about its own middle when dropSheep turns it.
    fallingSheep->setPivot(fallingSheep->width() / 2, fallingSheep->height() / 2);
    fallingSheep->setScale(0.5);
    fallingSheep->setTouchable(false);
    addChild(fallingSheep);

    player = std::make_shared<Player>(assets_, playerString, sm_, worldClock);
    player->setPosition(PLAYER_X + Zentrova::STAGE_OFFSET, PLAYER_Y);
    player->setStartX(player->x());

    buildHud();
    loadRivalDragons();
    world->scrollSpeed = DEFAULT_SPEED;
    // The key {this, 1} differs from the step's {this, 2}, so detachStep removes the step and
    // leaves the touches connected.
    addEventListener(gpu::events::kTouch, core::weakBind(core::weakFrom(this), &Race::onTouch),
                     {this, 1});
}

void Race::buildHud() {
    const assets::AssetSet& a = *assets_;
    const double R = kStageWidth + Zentrova::WIDESCREEN_WIDTH_OFFSET;
    // The stored counter and the held counter share the top right corner. The stored one is added
    // first and so lies behind, until bankSheep slides it down into view.
    storedIcon = racerImage(a, "Netted_Sheep_Counter");
    storedIcon->setTouchable(false);
    storedIcon->setPosition(R - storedIcon->width() - 15, 10);
    storedX = counterText(50, "x", 75, 0xBCE34B);
    storedX->setPosition(storedIcon->x() + 65, storedIcon->y() - 10);
    storedSheepText = counterText(150, "0", 100, 0xBCE34B);
    storedSheepText->setPosition(storedIcon->x() + 55, storedIcon->y() - 12);
    heldIcon = racerImage(a, "Sheep_Counter");
    heldIcon->setTouchable(false);
    heldIcon->setPosition(R - heldIcon->width() - 15, 10);
    heldX = counterText(50, "x", 75, 0xFFCE49);
    heldX->setPosition(heldIcon->x() + 65, heldIcon->y() - 13);
    sheepText = counterText(150, "0", 100, 0xFFCE49);
    sheepText->setPosition(heldIcon->x() + 55, heldIcon->y() - 15);
    // The player is a child of this list too, which puts the dragon behind the held counter and in
    // front of the stored icon.
    for (const auto& object : std::initializer_list<gpu::DisplayObjectPtr>{
             storedIcon, storedX, player, storedSheepText, heldIcon, heldX, sheepText})
        addChild(object);

    // With R as the right edge, a panel 80 wide lands at R - 90, while one 200 wide lands at R -
    // 200 instead of R - 150.
    lapsHolder = addChild(std::make_shared<LapsHolder>(a));
    // Half the panel's width plus 50 in from the right edge, but never hanging past it: a
    // panel wider than 100 would have its lap text cut off by the screen's edge.
    lapsHolder->setPosition(std::min(R - lapsHolder->width() / 2 - 50, R - lapsHolder->width()),
                            kStageHeight - lapsHolder->height());

    // The loop runs over the members' addresses, so one body can fill each member and pick its
    // picture by which member it is. Scale 0 keeps the pop-ups out of sight until popIn grows
    // them.
    for (auto* popUp : {&sheepPlus, &sheepMinus, &plus3, &minus3}) {
        const char* name = popUp == &sheepPlus    ? "Sheep_Plus"
                           : popUp == &sheepMinus ? "Sheep_Minus"
                           : popUp == &plus3      ? "plus3"
                                                  : "minus3";
        *popUp = racerImage(a, name);
        (*popUp)->setTouchable(false);
        (*popUp)->setRotation(-10);
        (*popUp)->setScale(0);
        (*popUp)->setPosition(storedIcon->x(), storedIcon->y());
        addChild(*popUp);
    }

    // Added after the counters, the lap panel and the pop-ups, because addHud uses the meter's
    // index as the boundary in front of them.
    boostMeter = addChild(std::make_shared<BoostMeter>(a, sm_));
    boostMeter->setPosition(kStageWidth / 2 - boostMeter->width() / 2, kMeterAway);

    for (auto* lapPicture : {&finalLap, &secondLap}) {
        *lapPicture = racerImage(a, lapPicture == &finalLap ? "final_lap" : "lap2");
        (*lapPicture)->setPivot((*lapPicture)->width() / 2, (*lapPicture)->height() / 2);
        (*lapPicture)->setVisible(false);
        (*lapPicture)->setTouchable(false);
        (*lapPicture)->setPosition(kStageWidth / 2, 100);
        addChild(*lapPicture);
    }
}

void Race::loadRivalDragons() {
    const assets::AssetSet& a = *assets_;
    cragpaw = std::make_shared<DragonMC>(a, "BrumtleCragpaw_00", "BrumtleCragpaw_Flying_00");
    snargSnorl =
        std::make_shared<DragonMC>(a, "Vardel_TWIN_DRAGON_00", "Vardel_TWIN_DRAGON_Flying_00");
    embermaw = std::make_shared<DragonMC>(a, "Embermaw_00", "Embermaw_Flying_00");
    // One start x for all three, left of the stage by the twin dragon's width, so they wait there
    // until the race moves them in.
    const double startX = -snargSnorl->width();
    int i = 0;
    for (const auto& rival : {cragpaw, snargSnorl, embermaw}) {
        rival->setPosition(startX, kRivalsY[i++]);
        // Inserts below the player. With the player at index 8 the first rival enters at 7, which
        // pushes storedX to 8 and the player to 9; the next rival then enters at 8, in front of
        // the first.
        addChildAt(rival, getChildIndex(player.get()) - 1);
        rival->playIdle();
    }
}

void Race::addHud(const gpu::DisplayObjectPtr& object) {
    // Each insertion pushes the meter up by one, so a later object ends up in front of an earlier
    // one and still behind the meter.
    addChildAt(object, getChildIndex(boostMeter.get()));
}

double Race::effectsVolume() const {
    return Zentrova::soundVolume;
}

// ---- phases ------------------------------------------------------------------------------

void Race::setupStep() {
    // A second call while attached adds no second listener; it just restarts the time measurement.
    if (!stepAttached_) {
        stepAttached_ = true;
        addEventListener(gpu::events::kEnterFrame,
                         core::weakBind(core::weakFrom(this), &Race::onUpdate), {this, 2});
    }
    previousTime_ = clockNow();
}

void Race::detachStep() {
    if (stepAttached_) removeEventListener(gpu::events::kEnterFrame, {this, 2});
    stepAttached_ = false;
    // setupStep attaches the step again but leaves steering off; startGame is what turns it on.
    steering = false;
}

void Race::startMeter() {
    // From here onUpdate drains the meter and touchEnded charges it, both guarded by this flag.
    boostMeterStarted = true;
    tween::Tweener::instance().to(boostMeter, 0.5, {{"y", kMeterY}}, {.ease = "elasticOut"});
}

void Race::startGame() {
    // Ends draining and charging, so the meter keeps the reading that setDragonPositions turns
    // into the player's place.
    boostMeterStarted = false;
    tween::Tweener::instance().to(boostMeter, 0.2, {{"y", kMeterAway}});
    // The "music" key lets cancelPending drop this call during the two seconds before it fires.
    tween::Tweener::instance().delayedCall(
        2, core::weakBind(core::weakFrom(this), &Race::playLevelMusic), {this, "music"});
    setDragonPositions();
    player->PlayGlide();
    player->start = true;
    Pause(false);
    gameStarted = true;
    steering = true;
}

void Race::playLevelMusic() {
    sm_.play("Music_Level_" + std::to_string(level), Zentrova::musicVolume, kMusicLoops);
}

void Race::Pause(bool pause) {
    paused = pause;
    // onUpdate leaves previousTime_ alone while paused, so without this the first step after a
    // pause would count the paused time, up to the step limit.
    if (!pause) previousTime_ = clockNow();
}

void Race::cancelPending() {
    tween::Tweener::instance().killDelayedCalls({this, "music"});
}

void Race::destroy() {
    detachStep();
    auto& tweener = tween::Tweener::instance();
    tweener.killDelayedCallsOf(this);
    // Ends tweens that target the race itself, such as the shake in playerHitObstacle.
    tweener.killTweensOf(static_cast<const core::PropertyTarget*>(this));
    if (player) player->Destroy();
    worldClock.clear();
    collisionItems_.clear();
}

Race::Result Race::result() const {
    Result r;
    // Before setDragonPositions has run the table is empty, and so is places.
    for (const gpu::DisplayObject* racer : racePositions_) r.places.push_back(racer->name());
    r.playerPlace = player->getRacePosition();
    r.numSheepStored = numSheepStored;
    return r;
}

// ---- places --------------------------------------------------------------------------------

int Race::placeOf(const gpu::DisplayObject* racer) const {
    if (racer == player.get()) return player->getRacePosition();
    return static_cast<const DragonMC*>(racer)->getRacePosition();
}

void Race::setPlace(gpu::DisplayObject* racer, int place) {
    // The table holds the player and the three rivals and nothing else, which is what makes the
    // cast in the other branch valid. The place must be 1 to 4 and the table already sized.
    // Writing a slot drops whoever was in it, so an exchange needs two calls, with the other racer
    // read first.
    if (racer == player.get())
        player->setRacePosition(place);
    else
        static_cast<DragonMC*>(racer)->setRacePosition(place);
    racePositions_[static_cast<std::size_t>(place - 1)] = racer;
}

void Race::setDragonPositions() {
    // The meter's reading is the player's place, 1 to 4; the rivals then draw the three places
    // left over.
    const int p = boostMeter->getPosition();
    player->setRacePosition(p);
    std::vector<int> free;
    for (int place = 1; place <= 4; ++place)
        if (place != p) free.push_back(place);
    racePositions_.assign(4, nullptr);
    racePositions_[static_cast<std::size_t>(p - 1)] = player.get();
    for (const auto& [rival, name] :
         {std::pair{cragpaw.get(), "Cragpaw"}, std::pair{embermaw.get(), "Embermaw"},
          std::pair{snargSnorl.get(), "SnargSnorl"}}) {
        // Draws an index into the free places. With the player second, free is {1, 3, 4}; a draw
        // of 0.5 gives 1.5, cut to index 1, so the rival gets place 3 and {1, 4} remain. The min
        // keeps the index in range should the draw be exactly 1.
        const auto pick =
            std::min(free.size() - 1, static_cast<std::size_t>(core::Random::instance().uniform() *
                                                               static_cast<double>(free.size())));
        const int place = free[pick];
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
        rival->setName(name);
        rival->setRacePosition(place);
        racePositions_[static_cast<std::size_t>(place - 1)] = rival;
    }
    lapsHolder->showPosition(p);
    // The argument is the player's place, the same for each rival, not the rival's own.
    for (const auto& rival : {cragpaw, embermaw, snargSnorl}) rival->setSpeed(p);
    static constexpr const char* kBoostSounds[3] = {"boost_High", "boost_Medium", "boost_Low"};
    static constexpr double kBoosts[3] = {13, 9, 5};
    // First place starts at 10.5 + 13 = 23.5 and decaySpeed brings that back to 10.5 in about 260
    // steps. Fourth place gets neither boost nor sound.
    if (p <= 3) {
        sm_.play(kBoostSounds[p - 1], effectsVolume());
        world->scrollSpeed += kBoosts[p - 1];
        decaySpeed = true;
    }
}

void Race::setDragonsMovespeed() {
    // Runs some time after an exchange of places, so it reads the place the player holds by then.
    const int p = player->getRacePosition();
    for (const auto& rival : {cragpaw, snargSnorl, embermaw}) rival->setMovementSpeed(p);
}

// ---- the step ------------------------------------------------------------------------------

void Race::onUpdate() {
    if (paused) return;
    const std::int64_t now = clockNow();
    // A clock that steps backwards gives 0, and a gap of 250 milliseconds counts as 0.1 seconds.
    const double dt =
        std::clamp(static_cast<double>(now - previousTime_) * 0.001, 0.0, MAX_STEP_SECONDS);
    // Advances in each unpaused phase, so animations on this clock also play before the start and
    // during the roll-out.
    worldClock.advanceTime(dt);
    // The roll-out: the world keeps scrolling without player or rival updates while the speed
    // falls to 0. From 10.5 at 0.15 a step that takes about 70 steps, and then gameOver lets a tap
    // end the race.
    if (finished && !gameOver) {
        updateTiles(dt);
        world->bg->Update(dt);
        world->scrollSpeed -= ROLL_OUT_STEP;
        if (world->scrollSpeed < 0) {
            world->scrollSpeed = 0;
            gameOver = true;
        }
    } else if (!gameOver && gameStarted) {
        double& speed = world->scrollSpeed;
        // These changes are per step and not scaled by dt. Decay is tested first, so recovery
        // waits while both flags are set; each clears its flag on passing DEFAULT_SPEED. Recovery
        // from 7 takes about 35 steps.
        if (decaySpeed) {
            speed -= DECAY_STEP;
            if (speed < DEFAULT_SPEED) {
                speed = DEFAULT_SPEED;
                decaySpeed = false;
            }
        } else if (increaseSpeed) {
            speed += RECOVERY_STEP;
            if (speed > DEFAULT_SPEED) {
                speed = DEFAULT_SPEED;
                increaseSpeed = false;
            }
        }
        updateTiles(dt);
        // updateTiles comes first and may have just started the banking. The player's own update
        // is then skipped, so that it does not fight the tween that moves y to BANK_Y.
        if (!bankingSheep && !isDisposed())
            player->Update(dt, static_cast<int>(world->scrollingSprites[1]->getFloorY()));
        for (const auto& rival : {cragpaw, embermaw, snargSnorl}) moveEnemy(*rival, dt);
        world->bg->Update(dt);
    }
    // Stands outside the phase branches because the meter is in use before gameStarted is set.
    if (boostMeterStarted && ++count >= METER_DRAIN_FRAMES) {
        count = 0;
        boostMeter->dropSlider(METER_DRAIN);
    }
    previousTime_ = now;
}

void Race::updateTiles(double timePassed) {
    // playerHitObstacle sets this during the tile walk, and the speed drops to MIN_SPEED once the
    // walk is over. A hit therefore outweighs a speed boost taken in the same walk.
    playerHit = false;
    const double px = player->x();
    world->updateTiles(timePassed, [&](levelTile& tile) {
        if (!finished && px > tile.x() && px < tile.x() + world->tileWidth) checkCollision(tile);
        for (const auto& rival : {cragpaw, embermaw, snargSnorl}) dodgeObstacles(*rival, tile);
    });
    if (playerHit) world->scrollSpeed = MIN_SPEED;
}

void Race::dodgeObstacles(DragonMC& drag, levelTile& tile) {
    // The box is taken in the race's coordinates, the same ones the rival's position uses. The
    // point tested is the middle of the rival's width at its y; a tile whose getPoint is -1 or
    // less gives no height to steer to.
    const gpu::Rect box = tile.getBoundingBox()->getBounds(this);
    if (!box.containsClosed(drag.x() + drag.width() / 2, drag.y()) || tile.getPoint() <= -1) return;
    tween::Tweener::instance().to(core::weakFrom(static_cast<gpu::DisplayObject*>(&drag)), 0.2,
                                  {{"y", static_cast<double>(tile.getPoint())}},
                                  {.ease = "quadInOut"});
}

void Race::moveEnemy(DragonMC& drag, double timePassed) {
    const double t = timePassed * 100;
    // A rival that is not moving by itself drifts by the difference in speed: at scroll speed 16
    // it slips back 6 a step, at 7 it gains 3. At exactly DEFAULT_SPEED it holds its x, although
    // 10 - 10.5 is not 0.
    if (drag.moving)
        drag.moveX(t);
    else if (world->scrollSpeed != DEFAULT_SPEED)
        drag.setX(drag.x() + (DEFAULT_ENEMY_SPEED - world->scrollSpeed));

    // The table is empty until the places are drawn. After that the player is compared with the
    // direct neighbours: in place 3, entry 1 is the racer ahead and entry 3 the one behind. A call
    // moves the player by one place at most, and onUpdate makes three calls a step.
    if (racePositions_.size() == 4) {
        const int p = player->getRacePosition();
        int newPlace = 0;
        if (p != 1 && player->x() > racePositions_[static_cast<std::size_t>(p - 2)]->x())
            newPlace = p - 1;
        else if (p != 4 && player->x() < racePositions_[static_cast<std::size_t>(p)]->x())
            newPlace = p + 1;
        if (newPlace != 0) {
            // Read before setPlace puts the player into this slot.
            gpu::DisplayObject* other = racePositions_[static_cast<std::size_t>(newPlace - 1)];
            setPlace(player.get(), newPlace);
            setPlace(other, p);
            lapsHolder->hidePosition(newPlace);
            auto& tweener = tween::Tweener::instance();
            // Dropping the pending call restarts the wait, so the rivals change speed once the
            // places have held for DRIFT_DELAY.
            tweener.killDelayedCalls({this, "setDragonsMovespeed"});
            tweener.delayedCall(DragonMC::DRIFT_DELAY,
                                core::weakBind(core::weakFrom(this), &Race::setDragonsMovespeed),
                                {this, "setDragonsMovespeed"});
        }
        // True when the player leads by more than 800: at x 390, the second racer has to be left
        // of -410.
        const bool speedUp =
            player->getRacePosition() == 1 && player->x() - racePositions_[1]->x() > 800;
        drag.Update(speedUp);
    } else {
        drag.Update(false);
    }
    // Markers belong to places, not to rivals, so after an exchange the rival feeds a different
    // marker. The marker of the player's own place gets no update here.
    const int place = drag.getRacePosition();
    if (place >= 1 && place <= 4)
        positionMarkers[static_cast<std::size_t>(place - 1)]->update(player->x(), drag);
}

// ---- the collision pass ----------------------------------------------------------------------

void Race::checkCollision(levelTile& tile) {
    // The finish line takes the tile's whole pass. crossFinishLine clears the flag, so the steps
    // that follow on the same tile do not count another lap.
    if (tile.getFinishLine()) {
        crossFinishLine(tile);
        return;
    }
    Catapult& catapult = *world->catapult;
    if (tile.getCatapult()) {
        // Cleared before the launch so that this tile fires the catapult once.
        tile.setCatapult(false);
        catapult.launch();
        sm_.play("catapult", effectsVolume());
    }
    const gpu::Rect hitbox = player->getHitbox()->getBounds(this);
    // The black sheep counts as three. Clearing the shooting flag stops the next step from
    // counting the same catch again.
    if (catapult.getShooting() && meets(hitbox, world->blackSheep->getBounds(this))) {
        catapult.hideSheep();
        catapult.setShooting(false);
        player->Attack();
        player->setBlackSheep(true);
        player->showSheep(0, true);
        numSheepHeld += 3;
        sheepText->setText(std::to_string(numSheepHeld));
        showPlus(true);
        sm_.play("blackSheep", effectsVolume());
    }
    // A copy, since a hit may take an item off the tile; its room is kept for the next pass.
    std::vector<gpu::DisplayObjectPtr>& items = collisionItems_;
    items.assign(tile.getTileItems().begin(), tile.getTileItems().end());
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto* object = dynamic_cast<RacerObject*>(items[index].get());
        if (!object) continue;
        const std::string& name = object->name();
        if (name == "Sheep") {
            auto* sheep = static_cast<Sheep*>(object);
            if (!sheep->visible() || sheep->getHitbox().empty() ||
                !meets(player->getSheepHitbox()->getBounds(this),
                       sheep->getHitbox().front()->getBounds(this)))
                continue;
            player->Attack();
            ++numSheepHeld;
            player->showSheep(numSheepHeld);
            sheepText->setText(std::to_string(numSheepHeld));
            showPlus();
            // Gives 0 to 4, for sounds 1 to 5: a draw of 0.7 makes 3.5, cut to 3, and plays
            // sheepCollect_4. The min covers a draw of exactly 1.
            const int pick = std::min(4, static_cast<int>(core::Random::instance().uniform() * 5));
            sm_.play("sheepCollect_" + std::to_string(pick + 1), effectsVolume());
            const gpu::MovieClipPtr& rope = world->rope;
            // The rope swings just for a sheep that hangs on it, and just while the clip rests on
            // its first frame. The delayed call holds it weakly, so a rope released in the
            // meantime is left alone.
            if (rope && rope->currentFrame() == 0 && !rope->isPlaying() && sheep->getOnRope()) {
                sheep->setOnRope(false);
                tween::Tweener::instance().delayedCall(
                    0.05, [weak = std::weak_ptr<gpu::MovieClip>(rope)] {
                        if (auto clip = weak.lock()) clip->play();
                    });
            }
            // The index comes from the copy but still fits the tile's own list, since the pass
            // returns after its first removal.
            tile.removeSheep(static_cast<int>(index));
            return;
        }
        if (name == "speedBoost") {
            auto* boost = static_cast<SpeedBoost*>(object);
            if (!boost->getActive() || boost->getHitbox().empty() ||
                !meets(hitbox, boost->getHitbox().front()->getBounds(this)))
                continue;
            // Sets the speed rather than adding to it; decaySpeed then brings 16 back to 10.5 in
            // about 110 steps.
            world->scrollSpeed = MAX_SPEED;
            decaySpeed = true;
            boost->setActive(false);
            player->playBoost();
            return;
        }
        // Placed after the sheep and the boosts, so an invincible player still collects those and
        // passes just the obstacles.
        if (player->getInvincible()) continue;
        if (name == "pillar") {
            auto* pillar = static_cast<Pillar*>(object);
            if (meets(hitbox, pillar->getTopHitbox()->getBounds(this)))
                player->setGliding(true);
            else if (player->getGliding())
                player->setGliding(false);
        }
        for (const gpu::QuadPtr& box : object->getHitbox()) {
            if (player->getInvincible()) break;
            if (meets(hitbox, box->getBounds(this))) {
                // The return limits a pass to one hit, and so to one loss of sheep.
                playerHitObstacle();
                return;
            }
        }
    }
}

void Race::crossFinishLine(levelTile& tile) {
    ++currentLap;
    // currentLap counts crossings, and the first is the start line: crossing 2 ends lap one,
    // crossing 4 ends the race. The text stays at 3/3 on that last crossing instead of showing
    // 4/3.
    lapsHolder->setText(currentLap > LAPS ? "LAP 3/3" : "LAP " + std::to_string(currentLap) + "/3");
    tile.setFinishLine(false);
    // The start has no sheep to bank and no lap picture to show.
    if (currentLap == 1) return;
    const std::string n = std::to_string(level);
    if (currentLap == 3) {
        if (sm_.isPlaying("Music_Level_1")) sm_.stop("Music_Level_1");
        if (sm_.isPlaying("Music_Level_2")) sm_.stop("Music_Level_2");
        sm_.play("finalLap", effectsVolume());
        blink(finalLap);
        sm_.play("Fast_Music_Level_" + n, Zentrova::musicVolume, kMusicLoops);
    } else {
        if (currentLap == 2) blink(secondLap);
        sm_.play("lapComplete", effectsVolume());
    }
    startBanking();
}

void Race::blink(const gpu::ImagePtr& picture) {
    picture->setVisible(true);
    picture->setAlpha(0);
    tween::Tweener::instance().to(picture, 1, {{"alpha", 1.0}}, {.repeat = 3, .yoyo = true});
}

void Race::startBanking() {
    bankingSheep = true;
    // Player updates stop during the tween, so an old velocity would otherwise carry on when they
    // resume.
    player->resetVelocity();
    tween::Tweener::instance().to(
        player, 0.8, {{"y", BANK_Y}}, {.onComplete = [weak = core::weakFrom(this)] {
            auto self = weak.lock();
            if (!self) return;
            self->world->tweenSheep = true;
            // At most three sheep are shown flying off; with 5 held, 3 appear and bankSheep still
            // stores all 5.
            const int shown = std::min(self->numSheepHeld, 3);
            for (int i = 0; i < shown; ++i) {
                auto& sheep = self->world->sheepParticles[static_cast<std::size_t>(i)];
                sheep->setPosition(self->player->x() + 10, self->player->y() + 5);
                sheep->setVisible(true);
            }
            self->bankingSheep = false;
            self->bankSheep();
        }});
}

void Race::bankSheep() {
    auto& tweener = tween::Tweener::instance();
    tweener.delayedCall(
        0.5, [poof = std::weak_ptr<particles::ParticleSystem>(world->sheepPoofParticles)] {
            if (auto p = poof.lock()) p->start(0.05);
        });
    numSheepStored += numSheepHeld;
    numSheepHeld = 0;
    player->hideSheep(0);
    sheepText->setText("0");
    storedSheepText->setText(std::to_string(numSheepStored));
    for (const auto& part :
         std::initializer_list<gpu::DisplayObjectPtr>{storedIcon, storedX, storedSheepText}) {
        // The resting height is read before the tween starts, so both targets are absolute: a part
        // at 10 drops to 90 and returns to 10 after the delay. After the last lap it stays down.
        const double y0 = part->y();
        tweener.to(part, 0.5, {{"y", y0 + kCounterDrop}}, {.ease = "bounceOut"});
        if (currentLap <= LAPS) tweener.to(part, 0.5, {{"y", y0}}, {.delay = 3});
    }
    // Reached through the banking tween, so the final sheep are counted before the race is marked
    // finished. The finished test keeps finishRace from running twice.
    if (currentLap > LAPS && !finished) finishRace();
}

void Race::finishRace() {
    finished = true;
    steering = false;
    player->playFinish();
    great = racerImage(*assets_, "Great");
    great->setPivot(great->width() / 2, great->height() / 2);
    great->setPosition(kStageWidth / 2, kStageHeight / 2);
    great->setTouchable(false);
    great->setScale(0);
    addChild(great);
    tween::Tweener::instance().to(great, 0.4, {{"scaleX", 1.0}, {"scaleY", 1.0}},
                                  {.ease = "bounceOut"});
    // Comes before "greatjob", which is not in stopMusic's list and plays on.
    stopMusic();
    sm_.play("greatjob", Zentrova::musicVolume);
}

void Race::stopMusic() {
    for (const char* music :
         {"Music_Level_1", "Fast_Music_Level_1", "Music_Level_2", "Fast_Music_Level_2"})
        if (sm_.isPlaying(music)) sm_.stop(music);
}

// ---- hits and sheep ----------------------------------------------------------------------

void Race::playerHitObstacle() {
    increaseSpeed = true;
    playerHit = true;
    player->Hit();
    // Shakes the whole race sideways for 0.6 seconds. The last step sets x to 0 whatever it was
    // before, so the race has to sit at x 0 in its parent.
    tween::Timeline()
        .to(weak_from_this(), 0.1, {{"x", -kShake}})
        .to(weak_from_this(), 0.1, {{"x", kShake}})
        .to(weak_from_this(), 0.1, {{"x", -kShake}})
        .to(weak_from_this(), 0.1, {{"x", kShake}})
        .to(weak_from_this(), 0.1, {{"x", -kShake}})
        .to(weak_from_this(), 0.1, {{"x", 0.0}});
    if (numSheepHeld <= 0) return;
    dropSheep();
    // The black sheep leaves as a block of three when exactly three are held; otherwise a hit
    // costs one. With the black sheep among 5 held, the count goes to 4, and a later hit at 3
    // takes it to 0.
    if (player->getBlackSheep() && numSheepHeld == 3) {
        player->hideSheep(3, true);
        numSheepHeld -= 3;
        showMinus(true);
    } else {
        // hideSheep gets the count from before the loss: going from 3 to 2 hides number 3, while
        // going from 5 to 4 hides none.
        if (numSheepHeld <= 3) player->hideSheep(numSheepHeld);
        numSheepHeld -= 1;
        showMinus();
    }
    sheepText->setText(std::to_string(numSheepHeld));
}

void Race::dropSheep() {
    auto& tweener = tween::Tweener::instance();
    // One picture serves each drop, so a second hit cuts the first fall short and starts again
    // from the dragon.
    tweener.killTweensOf(fallingSheep.get());
    fallingSheep->setPosition(player->x(), player->y());
    fallingSheep->setVisible(true);
    fallingSheep->setRotation(0);
    tweener.to(
        fallingSheep, (kStageHeight - player->height()) / 1000,
        {{"y", kStageHeight + fallingSheep->height()}, {"x", player->x() - 150}, {"rotation", 270}},
        {.ease = "linear"});
}

void Race::showPlus(bool three) {
    popIn(three ? plus3 : sheepPlus);
}

void Race::showMinus(bool three) {
    popIn(three ? minus3 : sheepMinus);
}

void Race::popIn(const gpu::ImagePtr& picture) {
    auto& tweener = tween::Tweener::instance();
    // Ends a growth or fade still running from the last pop-up. Alpha and scale both need
    // resetting, since hideImage leaves the picture at full size with alpha 0.
    tweener.killTweensOf(picture.get());
    picture->setAlpha(1);
    picture->setScale(0);
    tweener.to(picture, 0.5, {{"scaleX", 1.0}, {"scaleY", 1.0}},
               {.ease = "elasticOut",
                .onComplete = core::weakBind(core::weakFrom(this), &Race::hideImage, picture)});
}

void Race::hideImage(const gpu::ImagePtr& img) {
    tween::Tweener::instance().to(img, 1, {{"alpha", 0.0}});
}

// ---- touches -----------------------------------------------------------------------------

void Race::onTouch(core::Event& event) {
    auto* touchEvent = dynamic_cast<gpu::TouchEvent*>(&event);
    if (!touchEvent) return;
    const gpu::Touch* touch = touchEvent->getTouch(this);
    if (!touch) return;
    switch (touch->phase) {
        case gpu::TouchPhase::Began:
            touchBegan(touch->globalY);
            break;
        case gpu::TouchPhase::Moved:
            touchMoved(touch->globalY);
            break;
        case gpu::TouchPhase::Ended:
            touchEnded();
            break;
        default:
            break;
    }
}

void Race::touchBegan(double stageY) {
    // Tested before steering, which finishRace has switched off; the other way round the closing
    // tap would never reach endGame.
    if (gameOver) {
        endGame();
        return;
    }
    if (!steering) return;
    player->StartFly();
    swipePosition_ = stageY;
    canSwipe_ = true;
}

void Race::touchMoved(double stageY) {
    if (!steering || !canSwipe_) return;
    // The distance is measured from where the touch began, and downwards is positive: a touch from
    // 200 dives on reaching 250, while an upward swipe does nothing. Clearing canSwipe_ allows one
    // dive per touch.
    if (stageY - swipePosition_ >= SWIPE_DIVE_DISTANCE) {
        canSwipe_ = false;
        player->dive();
    }
}

void Race::touchEnded() {
    // Comes before the steering test because steering is still off while the meter is being
    // charged.
    if (boostMeterStarted) boostMeter->chargeMeter(METER_CHARGE_PER_TAP);
    if (!steering) return;
    player->EndFly();
    canSwipe_ = false;
}

void Race::endGame() {
    // Further taps after gameOver end here, so the scene is told once.
    if (tapped_) return;
    tapped_ = true;
    sm_.play("tapToContinue", effectsVolume());
    stopMusic();
    // Called last, after the sound and the music are settled, so nothing here uses the race once
    // the scene has taken over.
    if (onTapToContinue) onTapToContinue(result());
}
