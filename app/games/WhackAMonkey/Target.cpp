#include "games/WhackAMonkey/Target.h"

#include "platform/gpu/container.h"

Target::Target(std::string kind, skeleton::ArmaturePtr armature)
    : kind_(std::move(kind)), armature_(std::move(armature)) {
    if (armature_) {
        sprite_ = armature_->display();
    } else {
        sprite_ = std::make_shared<gpu::Sprite>();
    }
    sprite_->setName(kind_);
}

void Target::play(const std::string& animation) {
    state_ = animation;
    // Down in its hole a target is behind the pictures in front of it: it need not be drawn.
    if (!isDragon()) sprite_->setVisible(animation != "idle" && animation != "idle2");
    // A missing animation is logged once by the runtime.
    started_ = armature_ && armature_->gotoAndPlay(animation);
}

bool Target::isComplete() const {
    return !started_ || armature_->isComplete();
}

void Target::dispose() {
    if (armature_) armature_->dispose();
    sprite_->removeFromParent(true);
}
