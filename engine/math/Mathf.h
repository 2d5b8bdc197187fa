#pragma once

#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
// True when the two floats differ by less than a relative epsilon (as scalar rules need).
bool Approximately(float a, float b);

// Display rounding: to the nearest integer, a half going to the even neighbour (2.5 -> 2).
int RoundToInt(float value);

}  // namespace engine
