#pragma once

#include <string_view>

namespace lumora {

struct DeploymentSettings;

// The attribution token sent when `level` is completed: the deployment's under its key in the settings
// file, else the built-in one; empty for a level that sends none.
std::string_view AttributionTokenFor(int level, const DeploymentSettings& settings);

}  // namespace lumora
