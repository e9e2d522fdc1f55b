// The target game's stages: building the figures, laying out and releasing the three stages.
#include "Zentrova.h"
#include "games/WhackAMonkey/StageLayouts.h"
#include "games/WhackAMonkey/WhackAMonkey.h"
#include "platform/assets/asset_set.h"
#include "platform/core/log.h"
#include "platform/gpu/quad.h"
#include "platform/host/runtime.h"

namespace {

constexpr double kOffset = Zentrova::STAGE_OFFSET;
constexpr const char* kArt = "textures/1x/WhackAMonkey/";
constexpr int kDragonX = 683, kDragonY = 734;

// The atlas name each kind's atlas description carries.
std::string atlasNameOf(const std::string& kind) {
    // Kinds of one group get the same atlas name, so registering one kind's atlas replaces
    // another's under that name.
    if (kind == Target::HUNTER_02 || kind == Target::SHEEP) return "Vardel_TargetGame_Assets_02";
    return "Vardel_TargetGame_Assets_01";
}

}  // namespace

// Builds one figure, starts it in its idle state and appends it and its sprite to armatureVector
// and spriteArray, so both share one index. When data, atlas or armature is missing, the figure is
// still made around a null armature and the failure is logged, which keeps the vectors in step
// with the layout. The stage offset is added to x but not to y.
void WhackAMonkey::dragonBoneMaker(const std::string& name, gpu::DisplayObjectContainer& shell,
                                   int posX, int posY, double Xscale, double Yscale,
                                   const std::string& idleState) {
    skeleton::ArmaturePtr armature;
    auto data = assets().getObject(name + "_skeleton");
    auto atlas = assets().getTextureAtlas(name + "_texture");
    if (data && atlas) {
        // The data of a kind is parsed once per scene; the atlas is registered again before
        // every figure, since kinds share atlas names and the newest registration wins.
        if (!factory.skeletonData(name) && !factory.skeletonData(name + "_skeleton"))
            factory.addSkeletonData(*data, name + "_skeleton");
        factory.addTextureAtlas(atlas, atlasNameOf(name));
        armature = factory.buildArmature("!!Characters/" + name);
    }
    if (!armature) core::Log::warnOnce("WhackAMonkey: the figure " + name + " cannot be built");
    auto figure = std::make_shared<Target>(name, armature);
    // The clock gets built armatures only; disposeFigures makes the same null test before taking
    // them off.
    if (armature) clock.add(armature);
    const auto& sprite = figure->sprite();
    sprite->setPosition(posX + kOffset, posY);
    sprite->setScaleX(Xscale);
    sprite->setScaleY(Yscale);
    figure->play(idleState);
    armatureVector.push_back(figure);
    spriteArray.push_back(sprite);
    shell.addChild(sprite);
}

// The forest is laid out at once. Any other stage first releases the stage numbered one below it,
// then queues its own art and is laid out when that has loaded, so this call returns before the
// new figures exist.
void WhackAMonkey::loadStages(int stages) {
    if (stages == StageLayouts::FOREST) {
        layoutStage(stages);
        return;
    }
    unloadStage(stages - 1);
    assets().enqueue(kArt + StageLayouts::artFolder(stages));
    // The load can outlast the scene. A weak pointer doesn't keep the scene alive, and the
    // callback lays out nothing if the scene is gone or already torn down.
    std::weak_ptr<WhackAMonkey> weak = core::weakFrom(this);
    assets().loadQueue([weak, stages](double ratio) {
        // Progress reports below 1 are ignored; the pictures and atlases are needed complete.
        if (ratio < 1) return;
        auto self = weak.lock();
        if (self && !self->tornDown()) self->layoutStage(stages);
    });
}

// Adds the entries in layout order, so later ones draw over earlier ones, then sets the music,
// score or stars that go with the stage. The ice cave and the ship also resume the game here; the
// forest does not.
void WhackAMonkey::layoutStage(int stages) {
    posArray = StageLayouts::holeTable(stages);
    gpu::DisplayObjectContainer& shell = *stageContainer(stages);
    bool first = true;
    for (const StageLayouts::LayoutEntry& entry : StageLayouts::layout(stages)) {
        const bool bottom = first;
        first = false;
        if (entry.isFigure) {
            dragonBoneMaker(entry.name, shell, static_cast<int>(entry.x), static_cast<int>(entry.y),
                            entry.scaleX, entry.scaleY, entry.idleState);
        } else {
            auto picture = image(entry.name);
            picture->setPosition(entry.x + kOffset, entry.y);
            // The bottom picture fills the stage: nothing beneath it shows, so it is copied
            // rather than blended.
            if (bottom) picture->setBlendMode(gpu::BlendMode::None);
            shell.addChild(picture);
        }
    }
    // The dragon goes to HUDStage instead of the stage's container, and being built last it
    // follows this stage's figures in armatureVector.
    dragonBoneMaker(Target::DRAGON, *HUDStage, kDragonX, kDragonY, 1, 1, "idle");
    figuresDisposed_ = false;
    stageShown_ = stages;
    if (stages == StageLayouts::ICE_CAVE) {
        playMusic("BGmusicIce");
        highScoreStars = 2;
        resume();
    } else if (stages == StageLayouts::SHIP) {
        playMusic("BGmusicBoat");
        showScore();
        resume();
    }
}

// Releases a stage's pictures, atlas and display children. It leaves armatureVector, spriteArray
// and the clock alone; disposeFigures empties those.
void WhackAMonkey::unloadStage(int stages) {
    for (const std::string& name : StageLayouts::releasedPictures(stages)) {
        if (assets().hasTexture(name)) assets().removeTexture(name);
    }
    assets().removeTextureAtlas(StageLayouts::releasedAtlas(stages));
    stageContainer(stages)->removeChildren(0, -1, true);
    host::Runtime::instance().requestGarbageCollection();
}

// Each armature leaves the clock before its figure is disposed, so the clock no longer advances
// it. Both vectors are emptied together to keep their indexes matched.
void WhackAMonkey::disposeFigures() {
    for (const TargetPtr& figure : armatureVector) {
        if (figure->armature()) clock.remove(figure->armature().get());
        figure->dispose();
    }
    armatureVector = {};
    spriteArray = {};
}

void WhackAMonkey::removeStages() {
    disposeFigures();
    for (const auto& container : {forestStage, iceStage, boatStage})
        container->removeChildren(0, -1, true);
    stageShown_ = 0;
}
