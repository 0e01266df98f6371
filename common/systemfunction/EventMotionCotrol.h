// The multi-touch switch of the view: steps that take several fingers at once
// turn it on while they run and off when they leave.
#pragma once

class EventMotionCotrol {
public:
    static void setMultTouch(bool enabled);
    static bool isMultTouch();
};
