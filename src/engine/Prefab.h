#pragma once

#include <functional>
#include <string>

namespace lumora {

class GameObject;

// An object template: a builder that adds components and children to a fresh root. Content code
// defines these the way a designer lays out a template in an editor.
struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
};

}  // namespace lumora
