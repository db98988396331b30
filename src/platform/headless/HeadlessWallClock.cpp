/*
 * Reads the machine's clock once, at construction; Now() builds on that fixed start.
 */
#include "platform/headless/HeadlessWallClock.h"

namespace lumora {

HeadlessWallClock::HeadlessWallClock(std::function<double()> gameSeconds)
    : gameSeconds_(std::move(gameSeconds)), start_(SystemWallClock().Now()) {}

}  // namespace lumora
