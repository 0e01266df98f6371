// How a picture is combined with what is already drawn, named by the pair of
// factor codes (source, destination) that layout and particle files carry.
// The cairo renderer maps each pair to the closest compositing operator; see
// docs/rendering.md for the table.
#pragma once

namespace eng {

struct BlendFunc {
    // Factor codes as they appear in files.
    static constexpr unsigned ZERO = 0;
    static constexpr unsigned ONE = 1;
    static constexpr unsigned SRC_COLOR = 768;
    static constexpr unsigned ONE_MINUS_SRC_COLOR = 769;
    static constexpr unsigned SRC_ALPHA = 770;
    static constexpr unsigned ONE_MINUS_SRC_ALPHA = 771;
    static constexpr unsigned DST_ALPHA = 772;
    static constexpr unsigned ONE_MINUS_DST_ALPHA = 773;
    static constexpr unsigned DST_COLOR = 774;

    unsigned src = ONE;
    unsigned dst = ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc&) const = default;

    static const BlendFunc ALPHA_PREMULTIPLIED;     // (1, 771): normal drawing
    static const BlendFunc ALPHA_NON_PREMULTIPLIED; // (770, 771): normal drawing too
    static const BlendFunc ADDITIVE;                // (770, 1): light adds up
    static const BlendFunc DISABLE;                 // (1, 0): replaces what is there
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{ONE, ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{SRC_ALPHA, ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{SRC_ALPHA, ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{ONE, ZERO};

} // namespace eng
