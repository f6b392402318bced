#include "config/no_object.h"

namespace config {

constinit NoObjectClass NoObject;

}  // namespace config
