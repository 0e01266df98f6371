// Document paths follow the engine's resource path rules.
#pragma once

#include "engine/platform/ResourcePath.h"

namespace eng::doc {
using eng::resourcePathProblem;
} // namespace eng::doc
