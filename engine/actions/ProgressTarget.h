// What progress actions drive: anything with a percentage (a progress node,
// a loading bar). Implementers inherit it next to their Node base.
#pragma once

namespace eng {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    // Percent, usually 0..100.
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

} // namespace eng
