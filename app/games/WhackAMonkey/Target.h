#pragma once
// One figure of the target game: a hunter, the sheep or the player's dragon, as the skeletal
// runtime built it. Its state is the name of the last animation started on it. A figure
// whose kind could not be built (its skeleton or atlas missing) stands in as an empty sprite
// that never rises; an animation its data lacks is logged once and counts as complete at once.
#include <memory>
#include <string>

#include "platform/gpu/display_object.h"
#include "platform/skeleton/armature.h"

class Target {
  public:
    static constexpr const char* KORRUB = "Korrub";
    static constexpr const char* HUNTER_01 = "Hunter01";
    static constexpr const char* HUNTER_02 = "Hunter02";
    static constexpr const char* SHEEP = "SheepSize000";
    static constexpr const char* DRAGON = "SablewingSize100";

    // `armature` may be null: the figure then shows nothing and is never picked.
    Target(std::string kind, skeleton::ArmaturePtr armature);

    const std::string& kind() const { return kind_; }
    bool isSheep() const { return kind_ == SHEEP; }
    bool isDragon() const { return kind_ == DRAGON; }
    bool isHunter() const { return !isSheep() && !isDragon(); }
    bool built() const { return armature_ != nullptr; }

    const skeleton::ArmaturePtr& armature() const { return armature_; }
    // The armature's display, or the empty stand-in.
    const gpu::DisplayObjectPtr& sprite() const { return sprite_; }

    // Starts the animation with the data's cross-fade; the state becomes its name either way.
    // A target down in its hole ("idle", "idle2") is not drawn.
    void play(const std::string& animation);
    const std::string& state() const { return state_; }
    // The current animation has played all its passes, or could not be started.
    bool isComplete() const;

    // Disposes the armature and takes the sprite off its parent. Idempotent.
    void dispose();

  private:
    std::string kind_;
    skeleton::ArmaturePtr armature_;
    gpu::DisplayObjectPtr sprite_;
    std::string state_;
    bool started_ = false;  // the armature took the state's animation
};

using TargetPtr = std::shared_ptr<Target>;
