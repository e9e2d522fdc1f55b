/*
 * Sets two flag clips running at positions that depend on the level, level 1 having its own pair,
 * and adds the picture last so that it is drawn over them.
 */
#include "games/DragonRacer/StartingIsland.h"

StartingIsland::StartingIsland(const assets::AssetSet& parentAssets, int currentLevel) {
    const gpu::Point level1[2] = {{381, 30}, {604, 30}};
    const gpu::Point other[2] = {{492, 0}, {637, 0}};
    for (int i = 0; i < 2; ++i) {
        flags_[i] = addChild(racerClip(parentAssets, "Flag_"));
        const gpu::Point p = currentLevel == 1 ? level1[i] : other[i];
        flags_[i]->setPosition(p.x, p.y);
        addToFrameClock(flags_[i]);
    }
    addChild(racerImage(parentAssets, "FinishLine01"));
}
