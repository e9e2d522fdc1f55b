#pragma once

// Where the high-score board puts things, in stage units (before the stage offset).
namespace board::layout {

inline constexpr double kCentreX = 683;
inline constexpr double kCentreY = 384;
inline constexpr double kButtonsY = 615;  // home, replay and the risen Next button
inline constexpr double kHomeX = 548;
inline constexpr double kReplayX = 712;
inline constexpr double kReplayParkedY = 850;  // below the stage until the table shows
inline constexpr double kNextHiddenY = 768;    // just below the bottom edge
inline constexpr double kStarY = 274;
inline constexpr double kStarX[3] = {405, 601, 796};

// The count-up score while the stars show, then enlarged for name entry.
inline constexpr double kCountBoxW = 195, kCountBoxH = 60, kCountY = 510, kCountSize = 160;
inline constexpr double kNameScoreX = 483, kNameScoreY = 230;
inline constexpr double kNameScoreW = 400, kNameScoreH = 200, kNameScoreSize = 300;

// The name field.
inline constexpr double kNameFieldW = 450, kNameFieldH = 61, kNameFieldY = 510;
inline constexpr double kNameFieldSize = 45;

// The table.
inline constexpr double kRowY[5] = {274, 340, 405, 469, 534};
inline constexpr double kNameX = 515, kNameW = 523;
inline constexpr double kScoreX = 820, kScoreW = 121;
inline constexpr double kRowH = 64, kRowSize = 80;
inline constexpr unsigned kNameColour = 0xFFFFFF, kScoreColour = 0xE7B351;
inline constexpr double kHunterTabX = 450, kRacingTabX = 710, kTabY = 176;

inline constexpr const char* kFont = "Vardel2FONT";

}  // namespace board::layout
