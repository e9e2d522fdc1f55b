#pragma once
// The names the race knows its dragons by: the two the child can choose and the three
// rivals. The tally, the position markers and the race loop match on these.
#include <array>
#include <string_view>

namespace RacerDragons {

inline constexpr const char* SABLEWING = "Sablewing";
inline constexpr const char* THORNGLIDE = "Thornglide";
inline constexpr const char* CRAGPAW = "Cragpaw";
inline constexpr const char* SNARGSNORL = "SnargSnorl";
inline constexpr const char* EMBERMAW = "Embermaw";

// The rivals in the fixed order of the scores and of the tally's ties.
inline constexpr std::array<const char*, 3> RIVALS = {CRAGPAW, SNARGSNORL, EMBERMAW};

inline bool isPlayer(std::string_view name) {
    return name == SABLEWING || name == THORNGLIDE;
}

}  // namespace RacerDragons
