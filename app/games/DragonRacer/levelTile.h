#pragma once
// One ground tile of the race: an invisible full-height strip, the floor picture on its
// bottom, and the box in which the rivals take the tile's height. The race fills it from a
// tile of the level file, scrolls it across the screen, then empties and fills it again.
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/container.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/quad.h"

class Pillar;
class Tree;
class House;
class Boat;
class Statue;
class Spikes;
class FallingSpikes;
class SpeedBoost;
class Shark;
class Boulder;
class Sheep;

class levelTile : public gpu::Sprite {
  public:
    static constexpr double BOUNDS_WIDTH = 15;
    static constexpr double BOX_INSET = 30;
    // More objects than any tile of a level file can hold.
    static constexpr std::size_t MAX_ITEMS = 16;

    // `img` is the floor picture; the tile is as wide as it.
    levelTile(gpu::ImagePtr img, int currLevel);

    void setFloorVisilbe(bool isVisible, bool offset = false);
    double getFloorY() const;
    void setNum(int num) { tileNum = num; }
    int getNum() const { return tileNum; }
    void setPoint(double num) { waypoint = num; }
    int getPoint() const;

    // Placing one object each; text arguments are the level file's texts as they stand.
    void addPillar(const std::shared_ptr<Pillar>& pillar, double pillarY);
    void addTree(const std::shared_ptr<Tree>& tree, const std::string& treeX,
                 double pillarPos = -1);
    void addHouse(const std::shared_ptr<House>& house, const std::string& houseX);
    void addBoat(const std::shared_ptr<Boat>& boat);
    void addStatue(const std::shared_ptr<Statue>& statue, const std::string& pillarPosY,
                   const std::string& posX);
    void addSpikes(const std::shared_ptr<Spikes>& spikes, const std::string& type,
                   const std::string& position);
    void addFallingSpikes(const std::shared_ptr<FallingSpikes>& spikes, double speed);
    void addSpeedBoost(const std::shared_ptr<SpeedBoost>& speedBoost, int position);
    void addShark(const std::shared_ptr<Shark>& shark, const std::shared_ptr<Shark>& shark2);
    void addBoulder(const std::shared_ptr<Boulder>& boulder, double position);
    void addSheep(const std::shared_ptr<Sheep>& sheep, const std::string& _X, const std::string& _Y,
                  const gpu::MovieClipPtr& rope = nullptr);

    void emptyTile();
    void removeSheep(int index);
    const std::vector<gpu::DisplayObjectPtr>& getTileItems() const { return itemsAdded; }
    const gpu::QuadPtr& getBoundingBox() const { return boundingBox; }
    const gpu::ImagePtr& getFloor() const { return floor; }
    const gpu::MovieClipPtr& getRope() const { return rope; }

    void setFinishLine(bool v) { finishLine = v; }
    bool getFinishLine() const { return finishLine; }
    void setCatapult(bool v) { hasCatapult = v; }
    bool getCatapult() const { return hasCatapult; }
    void setShark(bool v) { hasShark = v; }
    bool getShark() const { return hasShark; }
    void setBoulder(bool v) { hasBoulder = v; }
    bool getBoulder() const { return hasBoulder; }
    int getSpike() const { return spikeIndex; }
    void dropSpike();
    void setLastBoost(bool v) { lastSpeedBoost = v; }
    bool getLastBoost() const { return lastSpeedBoost; }
    void destroy() { removeChildren(0, -1, true); }

    // W, the width as built.
    double tileWidth() const { return W_; }
    double floorOffset = 0;
    int currentLevel = 1;

  private:
    void place(const gpu::DisplayObjectPtr& object);
    double floorY() const;

    gpu::QuadPtr tileBounds;
    gpu::ImagePtr floor;
    gpu::QuadPtr boundingBox;
    std::vector<gpu::DisplayObjectPtr> itemsAdded;
    gpu::MovieClipPtr rope;
    bool finishLine = false;
    bool hasCatapult = false;
    bool hasShark = false;
    bool hasBoulder = false;
    int spikeIndex = -1;
    double waypoint = -1;
    int tileNum = 0;
    bool lastSpeedBoost = false;
    double W_ = 0;
};
