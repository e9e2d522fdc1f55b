#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/classic/geometry.h"

// A gradient fill as the classic display list's gradient fill takes it.
class clsGradient {
  public:
    explicit clsGradient(std::string Type = "linear", std::vector<std::uint32_t> Colors = {},
                         std::vector<double> Alphas = {}, std::vector<int> Ratios = {},
                         double Rotation = 0, double TranslationX = 0, double TranslationY = 0,
                         std::string Spread = "pad")
        : type(std::move(Type)),
          colors(std::move(Colors)),
          alphas(std::move(Alphas)),
          ratios(std::move(Ratios)),
          rotation(Rotation),
          translation{TranslationX, TranslationY},
          spread(std::move(Spread)) {}

    void destroy() {
        colors.clear();
        alphas.clear();
        ratios.clear();
        type.clear();
        translation = {};
        spread.clear();
    }

    std::string type;
    std::vector<std::uint32_t> colors;  // 0xRRGGBB per stop
    std::vector<double> alphas;         // 0..1 per stop
    std::vector<int> ratios;            // 0..255 per stop
    double rotation;                    // degrees; 90 runs from top to bottom
    classic::Point translation;
    std::string spread;
};
