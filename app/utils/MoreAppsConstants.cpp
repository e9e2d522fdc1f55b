/*
 * Fills the promotion's settings from the configuration and builds the text styles from one-colour
 * gradients. It also maps the promotion's art folders to names inside the application folder.
 */
#include "utils/MoreAppsConstants.h"

#include "Vardel2.h"
#include "utils/PromotionConfig.h"

namespace {

// A gradient with a single opaque stop, which gives a plain colour where the text style expects a
// gradient.
std::shared_ptr<clsGradient> oneStop(std::uint32_t colour) {
    return std::make_shared<clsGradient>("linear", std::vector<std::uint32_t>{colour},
                                         std::vector<double>{1}, std::vector<int>{255}, 90);
}

std::shared_ptr<clsTextData> style(std::shared_ptr<clsGradient> fill, double size, int stroke,
                                   std::uint32_t strokeColour, double w, double h,
                                   std::string alignment, double letterSpacing) {
    return std::make_shared<clsTextData>(
        std::move(fill), Vardel2::VagRounded, size, std::make_shared<clsSize>(w, h), stroke,
        strokeColour, 1, classic::Point{0, 0}, std::move(alignment), 0, letterSpacing);
}

}  // namespace

// The configuration is copied here, so later changes to it show only in a new object.
// MoreApps::mac keeps one until resetAll drops it.
MoreAppsConstants::MoreAppsConstants() {
    const PromotionConfig& config = PromotionConfig::get();
    appSKU = config.appSKU;
    market = config.market;
    xmlFolder = config.listFolder;
    gradient_Black = oneStop(0x000000);
    gradient_White = oneStop(0xFFFFFF);
    gradient_Purple = oneStop(0x663091);
    moreApps_HeaderTop = style(gradient_Black, 48, 0, 0, 744, 48, "Left", 4);
    moreApps_HeaderBottom = style(gradient_Purple, 48, 0, 0, 744, 48, "Left", 4);
    moreApps_ButtonText = style(gradient_White, 45, 5, 0x32ACDD, 300, 88, "left", 2);
    moreApps_TopApp = style(gradient_White, 65, 5, 0x64BC34, 685, 65, "left", 2);
    moreApps_TopTitle = style(gradient_White, 139, 5, 0x64BC34, 685, 139, "left", 2);
}

std::string promotionPicture(const std::string& folder, const std::string& file) {
    std::string name = folder + file;
    constexpr std::string_view kUp = "../../";
    // Only a leading "../../" is cut: "../../MoreApps/forparents/" with "ForParents.jpg" becomes
    // "MoreApps/forparents/ForParents.jpg". Other names pass unchanged.
    if (name.rfind(kUp, 0) == 0) name.erase(0, kUp.size());
    return name;
}
