#pragma once
#include <memory>
#include <string>

#include "support/clsGradient.h"
#include "support/clsTextData.h"

// The promotion's settings and the promotion screen's five text styles. The market, the
// list server's folder and the application's own product code come from the configuration
// (utils/PromotionConfig.h).
class MoreAppsConstants {
  public:
    MoreAppsConstants();

    std::string appSKU;
    std::string market;
    std::string filePrefix = "moreapps_kx_";
    std::string imageFolder = "../../MoreApps/moreapps/";
    std::string xmlFolder;
    double interceptX = -171, interceptY = 0;
    double interceptWidth = 1366, interceptHeight = 768;
    double backgroundAlpha = 0.25;

    std::shared_ptr<clsGradient> gradient_Black, gradient_White, gradient_Purple;
    std::shared_ptr<clsTextData> moreApps_HeaderTop, moreApps_HeaderBottom, moreApps_ButtonText,
        moreApps_TopApp, moreApps_TopTitle;
};

// The application-folder name of a picture in one of the promotion's folders: the folders
// are named "../../MoreApps/..." relative to the art, which is the application folder's
// "MoreApps/..." (names with ".." are refused).
std::string promotionPicture(const std::string& folder, const std::string& file);
