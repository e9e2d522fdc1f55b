/*
 * Sets up two dragon buttons and a home button, starts the music, and turns the first press into a
 * single action. The chosen_ flag is shared by the three buttons, so whichever is pressed first
 * locks out the others. A dragon choice ends in the choose_ callback, while going home sends an
 * event and then destroys the screen. Both paths hold a shared pointer to the screen, because it
 * can be removed while its own method is still running.
 */
#include "games/DragonRacer/CharacterSelection.h"

#include "Root.h"
#include "Zentrova.h"
#include "games/DragonRacer/RacerDragons.h"
#include "platform/assets/asset_set.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/button.h"
#include "platform/gpu/quad.h"
#include "platform/sound/sound_manager.h"

namespace {

constexpr double kOffset = Zentrova::STAGE_OFFSET;

// A null set gives a null texture, so callers need not check the set themselves.
std::shared_ptr<gpu::Texture> picture(assets::AssetSet* set, const char* name) {
    return set ? set->getTexture(name) : nullptr;
}

}  // namespace

CharacterSelection::CharacterSelection(assets::AssetSet* parentAssets, sound::SoundManager* sm,
                                       std::function<void(const std::string&)> choose,
                                       assets::AssetSet* globalAssets)
    : parentAssets_(parentAssets), sm_(sm), choose_(std::move(choose)) {
    setName("charSelector");
    // The global set is used while building and not stored, so destroy purges the race's own set
    // and leaves this one alone.
    if (!globalAssets) globalAssets = Root::assets().get();

    auto bg = addChild(std::make_shared<gpu::Image>(picture(parentAssets, "CharSelect_BG")));
    bg->setName("CharSelect_BG");

    first_ = std::make_shared<gpu::Button>(picture(parentAssets, "Sablewing_Static"),
                                           picture(parentAssets, "Sablewing_Push"));
    first_->setName(RacerDragons::SABLEWING);
    first_->setPosition(FIRST_DRAGON_X + kOffset, DRAGON_Y);
    second_ = std::make_shared<gpu::Button>(picture(parentAssets, "Thornglide_Static"),
                                            picture(parentAssets, "Thornglide_Push"));
    second_->setName(RacerDragons::THORNGLIDE);
    second_->setPosition(SECOND_DRAGON_X + kOffset, DRAGON_Y);
    home_ = std::make_shared<gpu::Button>(picture(globalAssets, "Home_BTN"),
                                          picture(globalAssets, "Home_BTN_Push"));
    home_->setName("homeButton");
    home_->setPosition(Zentrova::SCREEN_START_X + kOffset + 15, HOME_Y);
    for (const auto& button : {first_, second_, home_}) addChild(button);

    if (sm_ && parentAssets_) {
        // These keys must match the ones chooseThornglide and chooseSablewing pass to
        // chooseDragon.
        sm_->add("thornglideSelect", parentAssets_->getSound("menuThornglide"));
        sm_->add("sablewingSelect", parentAssets_->getSound("menuSablewing"));
    }
    if (sm_) sm_->play("Select_Dragon", Zentrova::musicVolume, 999);

    // The buttons are the screen's own children, so their listeners may use `this`.
    first_->addEventListener(gpu::events::kTriggered, [this](core::Event&) { chooseSablewing(); });
    second_->addEventListener(gpu::events::kTriggered,
                              [this](core::Event&) { chooseThornglide(); });
    home_->addEventListener(gpu::events::kTriggered, [this](core::Event&) { goHome(); });
}

void CharacterSelection::stopMusic() {
    if (sm_ && sm_->isPlaying("Select_Dragon")) sm_->stop("Select_Dragon");
}

void CharacterSelection::chooseSablewing() {
    chooseDragon("sablewingSelect", RacerDragons::SABLEWING);
}

void CharacterSelection::chooseThornglide() {
    chooseDragon("thornglideSelect", RacerDragons::THORNGLIDE);
}

void CharacterSelection::chooseDragon(const char* sound, const char* name) {
    // Without this a quick double tap would call choose_ twice.
    if (chosen_) return;
    chosen_ = true;
    auto keep = shared();  // the race destroys this screen in the call below
    stopMusic();
    if (sm_) sm_->play(sound, Zentrova::soundVolume);
    if (choose_) choose_(name);
}

void CharacterSelection::goHome() {
    if (chosen_) return;
    chosen_ = true;
    auto keep = shared();
    stopMusic();
    if (sm_) sm_->play("homeButton", Zentrova::soundVolume);
    // Sent while the screen still has a parent, so the event can travel up to its ancestors; after
    // destroy there would be none.
    dispatchEventWith(Root::LOAD_LOBBY, true);
    destroy();
}

void CharacterSelection::destroy() {
    // A repeated call does nothing, for example when a listener of the home event has already
    // disposed the screen.
    if (isDisposed()) return;
    auto keep = shared();
    removeChildren(0, -1, true);
    if (parentAssets_) {
        // Follows the removal of the children, so no button still shows a texture of the set when
        // it is purged.
        parentAssets_->purge();
        parentAssets_->dispose();
    }
    removeFromParent(true);
}
