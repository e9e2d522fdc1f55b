#pragma once
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The storybook's page music: each track and the pages it plays on.
inline const std::map<std::string, std::vector<int>>& pageMusicTable() {
    static const std::map<std::string, std::vector<int>> table = {
        {"Music1", {1}},           {"Music2", {2, 29, 35, 37}},      {"Music3", {3, 14}},
        {"Music4", {4, 26, 34}},   {"Music5", {5, 17, 25, 33}},      {"Music6", {6, 13, 27}},
        {"Music7", {8, 23}},       {"Music8", {10, 21, 30}},         {"Music9", {11, 20, 24, 28}},
        {"Music10", {12, 16, 36}}, {"Music11", {9, 15, 18, 22, 32}}, {"Music12", {7, 19, 31}},
    };
    return table;
}

// The track of one page, from the table above.
inline std::string pageMusic(int page) {
    for (const auto& [track, pages] : pageMusicTable())
        for (int p : pages)
            if (p == page) return track;
    return {};
}

}  // namespace testsupport
