// Creators of the widget and picture node types of documents.
#pragma once

#include "engine/documents/NodeFactory.h"

#include <map>

namespace eng::doc {

void addBuiltinWidgetTypes(std::map<std::string, NodeCreator>& types);

} // namespace eng::doc
