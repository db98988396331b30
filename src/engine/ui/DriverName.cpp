/*
 * Passes a component's name changes, and an empty name on destruction, to its scene's table while
 * it is attached.
 */
#include "engine/ui/DriverName.h"

#include "engine/Component.h"
#include "engine/Scene.h"

namespace lumora {

UiTables* DriverName::Tables() const {
  return owner_.attached() ? &owner_.scene().uiTables() : nullptr;
}

DriverName::~DriverName() {
  if (name_.empty()) return;
  if (UiTables* tables = Tables()) tables->Name(kind_, owner_, name_, {});
}

DriverName& DriverName::operator=(std::string name) {
  if (name == name_) return *this;
  UiTables* tables = Tables();
  // Runs before the move below, which would lose the old name.
  if (tables) tables->Name(kind_, owner_, name_, name);
  name_ = std::move(name);
  return *this;
}

}  // namespace lumora
