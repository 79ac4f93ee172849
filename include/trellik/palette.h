// The GUI builder's colour set-up: named colours for an object and what it holds.
#pragma once

#include <string>

namespace trellik {

class Object;

// Gives the object (and every widget inside it) a background colour by
// name, such as "Gray", with the matching shadows. False when the colour
// is unknown or there is no display.
bool set_colors(Object &object, const std::string &background);

}  // namespace trellik
