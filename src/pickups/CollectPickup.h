#pragma once

namespace zv {

class GameObject;

// Plays "collect" (or hides) and removes its object: what a taken pickup does.
void collectPickup(GameObject& pickup);

}  // namespace zv
