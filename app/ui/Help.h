#pragma once
#include <memory>

#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"

namespace assets {
class AssetSet;
}
namespace gpu {
class TextField;
class TouchEvent;
}  // namespace gpu

// The help panel: a help page with a spot that opens the credits page, which shows the
// program's version; an invisible close rectangle on each page (the credits page's goes back
// to the help page, the help page's closes the panel). It loads its two pictures into an
// asset set of its own and stays empty until they are in. Its sound goes through the shared
// sound manager.
class Help : public gpu::Sprite {
  public:
    // The two pictures the menu hands over are not used: the panel loads its own.
    static std::shared_ptr<Help> make(gpu::TexturePtr creditsImg = nullptr,
                                      gpu::TexturePtr helpImg = nullptr);
    Help();
    ~Help() override;

    // Releases the asset set (a load under way ends without a build), every child, then
    // leaves the parent and is disposed. Idempotent.
    void destroy();
    void dispose() override;

    static constexpr double kCreditsSpotX = 950, kCreditsSpotY = 40;
    static constexpr double kCloseHelpX = 260, kCloseHelpY = 640;
    static constexpr double kCloseCreditsX = 235, kCloseCreditsY = 650;
    static constexpr double kBuildTextX = 980, kBuildTextY = 635;

    bool built() const { return HelpImg_ != nullptr; }
    bool showingCredits() const { return CreditsImg_ && CreditsImg_->visible(); }
    const gpu::ImagePtr& helpImg() const { return HelpImg_; }
    const gpu::ImagePtr& creditsImg() const { return CreditsImg_; }
    const gpu::QuadPtr& creditsSpot() const { return creditsSpot_; }
    const gpu::QuadPtr& closeBTN() const { return closeBTN_; }
    const std::shared_ptr<gpu::TextField>& buildText() const { return buildText_; }

  private:
    void load();
    void onLoadProgress(double ratio);
    void build();
    void onCreditsSpot(gpu::TouchEvent& event);
    void onClose(gpu::TouchEvent& event);

    std::unique_ptr<assets::AssetSet> assets_;
    gpu::ImagePtr HelpImg_, CreditsImg_;
    gpu::QuadPtr creditsSpot_, closeBTN_;
    std::shared_ptr<gpu::TextField> buildText_;
    bool destroyed_ = false;
};
