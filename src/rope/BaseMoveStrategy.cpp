#include "rope/BaseMoveStrategy.h"

namespace lumora {

// Out of line so the interface's vtable lives in one object file.
BaseMoveStrategy::~BaseMoveStrategy() = default;

}  // namespace lumora
