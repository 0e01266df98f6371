// The "eating-demo" scene: the eating sprites and the album pop-up on their own.
// Holding the mug sinks its drink (Mip::ShadeSprite) with a slurp, taps bite the
// toast (EatSprite) while CheckEatPercent shows how much is gone; once it is all
// but eaten, the eat-again button starts both afresh. The camera button opens the
// album pop-up with a photo of the table.
#pragma once

namespace EatingDemo {
// The scene document the demo is built from.
inline constexpr const char* kDocument = "eatingDemo/EatingDemo.csb";
inline constexpr const char* kDrinkPicture = "eatingDemo/drink.png";
inline constexpr const char* kToastPicture = "eatingDemo/toast_top.png";
inline constexpr const char* kPlainToastPicture = "eatingDemo/toast_plain.png";
inline constexpr const char* kBitePicture = "PNG/eat.png";
inline constexpr const char* kBiteParticles = "biting.plist";
inline constexpr const char* kBiteSound = "sound/eat 2.mp3";
// Points per second: the drink is gone after about 4 s of holding.
inline constexpr float kDrinkSpeed = 60.0f;
// The toast counts as eaten past this share, measured twice a second.
inline constexpr float kEatenShare = 0.86f;
inline constexpr float kCheckInterval = 0.5f;
} // namespace EatingDemo
