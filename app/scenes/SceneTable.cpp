#include "scenes/SceneTable.h"

#include "scenes/Menu.h"
#include "scenes/Pages/PageManager.h"
#include "scenes/PlaceholderScene.h"

namespace SceneTable {
namespace {

SceneClass placeholder(const std::string& name, PlaceholderScene::Kind kind) {
    return {name, [name, kind](int) { return PlaceholderScene::make(name, kind); }};
}

}  // namespace

const SceneClass& Menu() {
    static const SceneClass c = {"Menu", [](int num) { return ::Menu::make(num); }};
    return c;
}
const SceneClass& PageManager() {
    static const SceneClass c = {"PageManager", [](int num) { return ::PageManager::make(num); }};
    return c;
}
const SceneClass& Coloring_Book_Scene() {
    static const SceneClass c =
        placeholder("Coloring_Book_Scene", PlaceholderScene::Kind::Activity);
    return c;
}
const SceneClass& DragonRacer() {
    static const SceneClass c = placeholder("DragonRacer", PlaceholderScene::Kind::Activity);
    return c;
}
const SceneClass& WhackAMonkey() {
    static const SceneClass c = placeholder("WhackAMonkey", PlaceholderScene::Kind::Activity);
    return c;
}
const SceneClass& Splash_Video() {
    static const SceneClass c = placeholder("Splash_Video", PlaceholderScene::Kind::Splash);
    return c;
}

const SceneClass* room(int number) {
    switch (number) {
        case 0:
            return &DragonRacer();
        case 1:
            return &PageManager();
        case 2:
            return &WhackAMonkey();
        default:
            return nullptr;
    }
}

}  // namespace SceneTable
