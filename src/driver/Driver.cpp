/*
 * Moves the options into the host, which must be built before the commands that refer to it.
 */
#include "driver/Driver.h"

namespace lumora {

Driver::Driver(HeadlessGame::Options options) : host_(std::move(options)) {}

}  // namespace lumora
