// Document node types backed by widgets and sprites: each creator applies the
// type's own properties; the reader applies the common ones afterwards.
#include "engine/documents/BuiltinTypes.h"

#include "engine/documents/NodePicture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng::doc {

void addBuiltinWidgetTypes(std::map<std::string, NodeCreator>& types) {}

bool setNodePicture(Node* node, const PictureRef& picture) {
    return false;
}

} // namespace eng::doc
