/*
 * Gives each scene a SceneClass record that pairs its name with a factory lambda, and maps room
 * numbers onto three of them. The records are function-local statics, so each is constructed at
 * the first call of its accessor and the same object comes back afterwards. That is why room can
 * hand out plain pointers, which the caller must not delete.
 */
#include "scenes/SceneTable.h"

#include "games/DragonRacer/DragonRacer.h"
#include "games/WhackAMonkey/WhackAMonkey.h"
#include "scenes/ColoringBook/Coloring_Book_Scene.h"
#include "scenes/Menu.h"
#include "scenes/Pages/PageManager.h"
#include "scenes/Splash_Video.h"

namespace SceneTable {

const SceneClass& Menu() {
    static const SceneClass c = {"Menu", [](int num) { return ::Menu::make(num); }};
    return c;
}
const SceneClass& PageManager() {
    static const SceneClass c = {"PageManager", [](int num) { return ::PageManager::make(num); }};
    return c;
}
const SceneClass& Coloring_Book_Scene() {
    static const SceneClass c = {"Coloring_Book_Scene",
                                 [](int num) { return ::Coloring_Book_Scene::make(num); }};
    return c;
}
const SceneClass& DragonRacer() {
    static const SceneClass c = {"DragonRacer", [](int num) { return ::DragonRacer::make(num); }};
    return c;
}
const SceneClass& WhackAMonkey() {
    static const SceneClass c = {"WhackAMonkey", [](int num) { return ::WhackAMonkey::make(num); }};
    return c;
}
const SceneClass& Splash_Video() {
    // The lambda selects the int overload of make; the class has a second overload taking two
    // strings, so a bare pointer to make would be ambiguous here.
    static const SceneClass c = {"Splash_Video", [](int num) { return ::Splash_Video::make(num); }};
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
