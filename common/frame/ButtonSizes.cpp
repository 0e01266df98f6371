/*
 * Looks up each requested name in a layer's loaded document and forces a fixed size on the node it
 * finds. A button or an image view is stretched as a nine-slice picture, while "title" and nodes
 * of other types only have their content size set.
 */
#include "common/frame/ButtonSizes.h"

#include "common/frame/StudioLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

const eng::Rect kCapInsets{15, 15, 11, 11};

template <class W> bool sizeNineSlice(eng::Node* node, const eng::Size& size) {
    auto* w = dynamic_cast<W*>(node);
    if (!w) return false;
    w->setScale9Enabled(true);
    w->setCapInsets(kCapInsets);
    w->ignoreContentAdaptWithSize(false);
    w->setContentSize(size);
    return true;
}

} // namespace

namespace ButtonSizes {

const std::vector<std::string> kStepButtons{"btn_home",  "btn_more",  "btn_next", "btn_pre",
                                            "btn_camer", "eat_again", "title"};

void apply(StudioLayer* layer, const std::vector<std::string>& names) {
    if (!layer) return;
    for (const std::string& name : names) {
        eng::Node* node = layer->findNode(name);
        if (!node) continue;
        const eng::Size size =
            name == "eat_again" || name == "title" ? eng::Size{235, 161} : eng::Size{73, 73};
        // For "title" the left side is already true, so no nine-slice is tried whatever its type.
        // Otherwise the button cast comes first, then the image view.
        if (name == "title" ||
            !(sizeNineSlice<eng::ui::Button>(node, size) || sizeNineSlice<eng::ui::ImageView>(node, size)))
            node->setContentSize(size);
    }
}

} // namespace ButtonSizes
