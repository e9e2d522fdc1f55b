#pragma once
#include "scenes/SceneClass.h"

// Every scene of the application, in one place. While an activity is still being built its
// entry makes a placeholder that shows the scene's name.
namespace SceneTable {

const SceneClass& Menu();
const SceneClass& PageManager();
const SceneClass& Coloring_Book_Scene();
const SceneClass& DragonRacer();
const SceneClass& WhackAMonkey();
const SceneClass& Splash_Video();

// The scene of a room number (0 the dragon racer, 1 the storybook, 2 the target game);
// null for any other number.
const SceneClass* room(int number);

}  // namespace SceneTable
