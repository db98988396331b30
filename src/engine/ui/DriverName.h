#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/ui/UiTables.h"

namespace lumora {

class Component;

// How the driver, tests and QA call a button, touch target or label ("MenuGlobals.txtGold"). Setting it
// enters the part in its scene's name table, and the part leaves the table when it is destroyed.
class DriverName {
 public:
  DriverName(Component& owner, UiTables::Kind kind) : owner_(owner), kind_(kind) {}
  DriverName(const DriverName&) = delete;
  ~DriverName();

  DriverName& operator=(std::string name);
  DriverName& operator=(const char* name) { return *this = std::string(name); }
  DriverName& operator=(const DriverName& other) { return *this = other.name_; }

  const std::string& str() const { return name_; }
  operator const std::string&() const { return name_; }
  bool empty() const { return name_.empty(); }
  size_t rfind(std::string_view part, size_t from = std::string::npos) const {
    return name_.rfind(part, from);
  }
  friend bool operator==(const DriverName& a, std::string_view b) { return a.name_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const DriverName& n) { return out << n.name_; }

 private:
  UiTables* Tables() const;

  Component& owner_;
  UiTables::Kind kind_;
  std::string name_;
};

}  // namespace lumora
