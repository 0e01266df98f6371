// Writes parsed scene data back as a scene document. Reading what it writes
// gives the same data again, so tools can edit documents and fuzzing can check
// that reading and writing agree.
#pragma once

#include "engine/documents/SceneData.h"

#include <string>

namespace eng::doc {

// The document text (JSON, two-space indent) of `scene`.
std::string writeScene(const SceneData& scene);

} // namespace eng::doc
