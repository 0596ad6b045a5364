#pragma once
// CarFrame: where a toy car's parts sit, in metres in the frame of the car's root object (x across
// the car, y up, z toward its nose). The race car's template (CarTemplates) is built on these, and
// its look (CarLook, CarShapes) is drawn on the same places, so the drawn wheels turn where the
// driving model's wheels are and the body stands where its colliders are.
namespace content::car_frame {

inline constexpr float kHalfWidth = 0.1f;    // the body 0.2 m wide...
inline constexpr float kHalfLength = 0.2f;   // ...and 0.4 m long
inline constexpr float kWheelBase = 0.13f;   // the axles' distance from the centre, front and rear
inline constexpr float kTrack = 0.08f;       // the wheels' distance from the centre line
inline constexpr float kWheelRadius = 0.035f;
inline constexpr float kRideHeight = 0.11f;  // the root over the floor when the car stands at rest
inline constexpr float kBodyY = 0.02f;       // the drawn "Body" over the root
// A wheel's centre below the root at rest: one radius over the floor, so the wheel touches it.
inline constexpr float kWheelDrop = kRideHeight - kWheelRadius;

}  // namespace content::car_frame
