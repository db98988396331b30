#pragma once

#include <string>

#include "engine/Math.h"

namespace lumora {

// A surface look the renderer draws with. Content owns materials for the life of the process, so a
// pointer to one is also its identity (roll parts find their rope level by material).
struct Material {
  std::string name;
  Color color;
  std::string texture;
};

}  // namespace lumora
