/*
 * Puts race objects on a ground tile and takes them off again. Each add method works out a
 * position from the tile's width, the floor's top edge or the object's scaled size, makes the
 * object a child and records it in itemsAdded. The objects are shared with the caller and may move
 * on to another tile, so removal first checks that this tile is still the parent. Floor heights
 * are read once, at placement: call setFloorVisilbe() before adding objects, because a later call
 * moves the floor and not what stands on it.
 */
#include "games/DragonRacer/levelTile.h"

#include <algorithm>
#include <cmath>

#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "games/DragonRacer/Boat.h"
#include "games/DragonRacer/Boulder.h"
#include "games/DragonRacer/FallingSpikes.h"
#include "games/DragonRacer/House.h"
#include "games/DragonRacer/LevelFile.h"
#include "games/DragonRacer/Pillar.h"
#include "games/DragonRacer/Shark.h"
#include "games/DragonRacer/Sheep.h"
#include "games/DragonRacer/SpeedBoost.h"
#include "games/DragonRacer/Spikes.h"
#include "games/DragonRacer/Statue.h"
#include "games/DragonRacer/Tree.h"
#include "platform/tween/tweener.h"

namespace {

constexpr double kStageHeight = Zentrova::STAGE_HEIGHT;

int whole(double v) {
    return wholeNumber(v);
}

// An object's size as placed: its own scale counts, whether or not it has a parent yet.
gpu::Point placedSize(const gpu::DisplayObject& object) {
    // Bounds taken in the object's own space leave out its scale, so it is multiplied in here. The
    // absolute value keeps a mirrored object's size positive: 100 wide at scaleX -0.8 gives 80.
    const gpu::Rect r = object.getBounds(&object);
    return {r.width * std::abs(object.scaleX()), r.height * std::abs(object.scaleY())};
}

}  // namespace

// The strips become children in the order bounds, floor, box. Objects that place() later inserts
// at index 0 therefore lie behind the floor picture, which hides their feet.
levelTile::levelTile(gpu::ImagePtr img, int currLevel) : currentLevel(currLevel) {
    tileBounds = addChild(std::make_shared<gpu::Quad>(BOUNDS_WIDTH, kStageHeight));
    tileBounds->setAlpha(0);
    floor = addChild(std::move(img));
    W_ = floor->width();
    floor->setY(kStageHeight - floor->height());
    // A floor 300 wide gets a box 240 wide starting at x 30. The lower limit of 0 keeps a floor
    // narrower than 60 from asking for a negative width.
    boundingBox =
        addChild(std::make_shared<gpu::Quad>(std::max(0.0, W_ - 2 * BOX_INSET), kStageHeight));
    boundingBox->setX(BOX_INSET);
    boundingBox->setAlpha(0);
    itemsAdded.reserve(MAX_ITEMS);
    // The three strips, every item and the rope: filling the tile again allocates nothing.
    reserveChildren(static_cast<std::size_t>(numChildren()) + MAX_ITEMS + 1);
}

// The height is worked out from the stage's bottom each time, so repeated calls do not add up.
// With offset, a floor 200 high sinks by 50. A hidden floor is moved too.
void levelTile::setFloorVisilbe(bool isVisible, bool offset) {
    floor->setVisible(isVisible);
    floorOffset = offset ? floor->height() / 4 : 0;
    floor->setY(kStageHeight - floor->height() + floorOffset);
}

// A hidden floor counts as lying at the stage's bottom edge. The placing methods use floorY()
// instead, which gives the picture's top edge whether it is shown or not.
double levelTile::getFloorY() const {
    return floor->visible() ? floor->y() : kStageHeight;
}

double levelTile::floorY() const {
    return floor->y();
}

int levelTile::getPoint() const {
    return whole(waypoint);
}

// Each new object goes behind all earlier ones, while its entry goes to the end of itemsAdded.
// List order is thus not drawing order, and removeSheep() and spikeIndex count by the list.
void levelTile::place(const gpu::DisplayObjectPtr& object) {
    addChildAt(object, 0);
    itemsAdded.push_back(object);
}

void levelTile::addPillar(const std::shared_ptr<Pillar>& pillar, double pillarY) {
    pillar->setPosition(whole(W_ / 2), pillarY);
    place(pillar);
}

// Any treeX other than "left" or "right" centres the tree. A pillarPos above -1 is the pillar's
// top: at 400, a tree 150 high gets y 400 - 150 + 40 = 290. The default of -1 selects the floor.
void levelTile::addTree(const std::shared_ptr<Tree>& tree, const std::string& treeX,
                        double pillarPos) {
    const auto [w, h] = placedSize(*tree);
    if (treeX == "left")
        tree->setX(whole(w / 2));
    else if (treeX == "right")
        tree->setX(whole(W_ - w));
    else
        tree->setX(W_ / 2);
    // On a pillar its foot is 40 below the pillar's top; on the floor 25 below its top edge.
    tree->setY(pillarPos > -1 ? whole(pillarPos - h + 40) : whole(floorY() - h + 25));
    place(tree);
}

// On a tile 500 wide, a house 120 wide gets x 60 for "left", 440 for "right" and 250 for any other
// text. Its lower edge sinks 30 below the floor's top edge.
void levelTile::addHouse(const std::shared_ptr<House>& house, const std::string& houseX) {
    const auto [w, h] = placedSize(*house);
    if (houseX == "left")
        house->setX(whole(w / 2));
    else if (houseX == "right")
        house->setX(whole(W_ - w / 2));
    else
        house->setX(whole(W_ / 2));
    house->setY(whole(floorY() - h + 30));
    place(house);
}

void levelTile::addBoat(const std::shared_ptr<Boat>& boat) {
    // A tween left from an earlier placing would pull the boat away from the position set next.
    // The new one starts only once the boat is in place.
    tween::Tweener::instance().killTweensOf(boat.get());
    boat->setPosition(whole(W_ / 2), whole(kStageHeight - placedSize(*boat).y));
    // The level number serves as the child index, so the boat's depth differs by level. The limit
    // keeps the index within the present children.
    addChildAt(boat, std::min(currentLevel, numChildren()));
    itemsAdded.push_back(boat);
    boat->startTween();
}

void levelTile::addStatue(const std::shared_ptr<Statue>& statue, const std::string& pillarPosY,
                          const std::string& posX) {
    const auto [w, h] = placedSize(*statue);
    if (posX == "left")
        statue->setX(0);
    else if (posX == "right")
        statue->setX(whole(W_ - w));
    else
        statue->setX(whole(W_ / 2));
    // An empty text means the ground as well; any other text is read as the height to stand on.
    // For "400", a statue 150 high gets y 400 - 150 + 30 = 280.
    const double standOn =
        pillarPosY.empty() || pillarPosY == "ground" ? floorY() : LevelFile::readReal(pillarPosY);
    statue->setY(whole(standOn - h + 30));
    place(statue);
}

void levelTile::addSpikes(const std::shared_ptr<Spikes>& spikes, const std::string& type,
                          const std::string& position) {
    // setUp() takes the position before the type, the reverse of this method's own parameters.
    // Both are strings, so the compiler would not notice a swap.
    spikes->setUp(position, type);
    spikes->setPosition(whole(W_ / 2), 0);
    place(spikes);
}

void levelTile::addFallingSpikes(const std::shared_ptr<FallingSpikes>& spikes, double speed) {
    spikes->setPosition(whole(W_ / 2), 0);
    spikes->resetSpike();
    spikes->setSpeed(speed);
    place(spikes);
    // place() has just appended the spikes, so theirs is the last index. A second set on the same
    // tile takes over the index, and dropSpike() then reaches only that one.
    spikeIndex = static_cast<int>(itemsAdded.size()) - 1;
}

void levelTile::addSpeedBoost(const std::shared_ptr<SpeedBoost>& speedBoost, int position) {
    speedBoost->setActive(true);
    // The position counts steps of the boost's own height: position 2 with a height of 60 gives y
    // 120.
    speedBoost->setPosition(0, whole(position * placedSize(*speedBoost).y));
    place(speedBoost);
}

void levelTile::addShark(const std::shared_ptr<Shark>& shark,
                         const std::shared_ptr<Shark>& shark2) {
    auto& tweener = tween::Tweener::instance();
    tweener.killTweensOf(shark.get());
    tweener.killTweensOf(shark2.get());
    // The two start 75 to either side of the middle, with their origins on the stage's bottom
    // edge.
    shark->setPosition(whole(W_ / 2 - 75), kStageHeight);
    shark2->setPosition(whole(W_ / 2 + 75), kStageHeight);
    place(shark);
    place(shark2);
    hasShark = true;
}

void levelTile::addBoulder(const std::shared_ptr<Boulder>& boulder, double position) {
    // A fall still under way from the boulder's last tile must not carry it off this one.
    tween::Tweener::instance().killTweensOf(boulder.get());
    boulder->setRotation(0);
    boulder->setPosition(85, position);
    place(boulder);
    hasBoulder = true;
}

void levelTile::addSheep(const std::shared_ptr<Sheep>& sheep, const std::string& _X,
                         const std::string& _Y, const gpu::MovieClipPtr& ropeClip) {
    const double w = placedSize(*sheep).x;
    double x;
    if (_X == "left")
        x = whole(w);
    else if (_X == "right")
        x = whole(W_ - w);
    else
        x = W_ / 2;
    // On the ground the sheep's origin is 10 above the floor's edge on level 1 and 22 above it on
    // other levels. Any other text is read as the y itself.
    const double y =
        _Y == "ground" ? floorY() - (currentLevel == 1 ? 10 : 22) : LevelFile::readReal(_Y);
    sheep->setPosition(x, y);
    place(sheep);
    if (ropeClip) {
        ropeClip->stop();
        // The rope's lower end meets y, and the sheep is then raised by 10 so that the two
        // overlap. Added after the sheep at index 0, the rope hangs behind it. It is kept in its
        // own field and not in itemsAdded, so item indexes do not count it.
        ropeClip->setPosition(whole(x - ropeClip->width() / 2 + w / 4), y - ropeClip->height());
        addChildAt(ropeClip, 0);
        rope = ropeClip;
        sheep->setY(y - 10);
        sheep->setOnRope(true);
        sheep->playRope();
    } else {
        sheep->setOnRope(false);
        sheep->playIdle();
    }
    sheep->setVisible(true);
}

// Takes off the items and the rope and forgets them. The finish line, catapult, shark, boulder and
// boost flags keep their values until their setters are called.
void levelTile::emptyTile() {
    auto& tweener = tween::Tweener::instance();
    for (const auto& object : itemsAdded) {
        if (object->name() == "boat" || object->name() == "shark")
            tweener.killTweensOf(object.get());
        // An object that a newer tile has taken meanwhile stays where it is now.
        if (object->parent() == this) removeChild(object.get());
    }
    if (rope && rope->parent() == this) removeChild(rope.get());
    rope.reset();
    itemsAdded.clear();
}

// Removes whatever item has this index, not just a sheep; an index out of range is ignored. Later
// items move down by one, so with spikes at 3, removing item 1 makes spikeIndex 2.
void levelTile::removeSheep(int index) {
    if (index < 0 || index >= static_cast<int>(itemsAdded.size())) return;
    const auto object = itemsAdded[static_cast<std::size_t>(index)];
    if (object->parent() == this) removeChild(object.get());
    itemsAdded.erase(itemsAdded.begin() + index);
    if (spikeIndex > index) --spikeIndex;
}

// Works once per placing: the index is cleared even when nothing could be dropped. The range and
// type checks guard against an index that no longer points at falling spikes.
void levelTile::dropSpike() {
    if (spikeIndex >= 0 && spikeIndex < static_cast<int>(itemsAdded.size()))
        if (auto spikes = std::dynamic_pointer_cast<FallingSpikes>(
                itemsAdded[static_cast<std::size_t>(spikeIndex)]))
            spikes->dropSpike();
    spikeIndex = -1;
}
