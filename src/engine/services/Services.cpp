/*
 * Hands out one process-wide service table, built on the first call.
 */
#include "engine/services/Services.h"

namespace lumora {

Services& Services::Current() {
  static Services services;
  return services;
}

}  // namespace lumora
