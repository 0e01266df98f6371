// The names of the events that interaction components fire. Each constant's value
// is its own name; listeners compare them byte for byte, so steps use these
// constants rather than retyping the strings.
#pragma once

#include <string>

inline const std::string ComponentTouchBegan = "ComponentTouchBegan";
inline const std::string ComponentTouchMove = "ComponentTouchMove";
inline const std::string ComponentTouchMoveALL = "ComponentTouchMoveALL";
inline const std::string ComponentTouchMoveInRect = "ComponentTouchMoveInRect";
inline const std::string ComponentTouchMoveStand = "ComponentTouchMoveStand";
inline const std::string ComponentTouchEnd = "ComponentTouchEnd";
inline const std::string ComponentTouchCancle = "ComponentTouchCancle";
inline const std::string FrameChange = "FrameChange";
inline const std::string FrameChangeeEnd = "FrameChangeeEnd";
inline const std::string FallThingstartFall = "FallThingstartFall";
inline const std::string FallThingfallEnd = "FallThingfallEnd";
inline const std::string ACCLE_ROTE_END = "ACCLE_ROTE_END";
inline const std::string ACCLE_ROTE_BACK = "ACCLE_ROTE_BACK";
inline const std::string ACCLE_ROTE_NULL = "ACCLE_ROTE_NULL";
