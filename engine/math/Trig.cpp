#include "engine/math/Trig.h"

#include <cmath>
#include <limits>

// Built with -ffp-contract=off (engine/CMakeLists.txt): a multiply and add fused on one machine
// and not on another would round differently.

namespace engine {
namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLog2OfE = 0x1.71547652b82fep+0;
// pi/2 in four parts; each of the first three has at most 26 significant bits, so its product
// with a quadrant count below 2^27 is exact.
constexpr double kHalfPiParts[] = {0x1.921fb58p+0, -0x1.dde974p-27, 0x1.1a6263p-54,
                                   0x1.8a2e03707344ap-81};
// Below this size sin x, tan x, asin x and atan x round to x itself, and cos x to 1.
constexpr float kTiny = 0x1p-12f;

constexpr double Factorial(int n) {
  return n <= 1 ? 1.0 : n * Factorial(n - 1);
}

// Taylor series: 1/n! and 1/(2k+1), rounded once by the compiler. Enough terms that the first
// one left out is below 1e-18 of the result on each kernel's interval.
template <int kFirst, int kStep, int kCount>
struct InverseFactorials {
  double values[kCount];
  constexpr InverseFactorials() : values() {
    for (int i = 0; i < kCount; ++i) values[i] = 1.0 / Factorial(kFirst + kStep * i);
  }
};
template <int kCount>
struct InverseOdds {
  double values[kCount];
  constexpr InverseOdds() : values() {
    for (int i = 0; i < kCount; ++i) values[i] = 1.0 / (2 * i + 1);
  }
};

template <int kCount>
double Horner(const double (&coefficients)[kCount], double z) {
  double sum = coefficients[kCount - 1];
  for (int i = kCount - 2; i >= 0; --i) sum = coefficients[i] + z * sum;
  return sum;
}

// sin r and cos r for |r| <= pi/4 (and a little over, from rounding the quadrant).
double SinKernel(double r) {
  static constexpr InverseFactorials<1, 2, 9> kTerms;  // 1/1!, 1/3!, ... 1/17!, signs below
  static constexpr double kSigned[] = {kTerms.values[0],  -kTerms.values[1], kTerms.values[2],
                                       -kTerms.values[3], kTerms.values[4],  -kTerms.values[5],
                                       kTerms.values[6],  -kTerms.values[7], kTerms.values[8]};
  return r * Horner(kSigned, r * r);
}

double CosKernel(double r) {
  static constexpr InverseFactorials<0, 2, 10> kTerms;  // 1/0!, 1/2!, ... 1/18!
  static constexpr double kSigned[] = {kTerms.values[0],  -kTerms.values[1], kTerms.values[2],
                                       -kTerms.values[3], kTerms.values[4],  -kTerms.values[5],
                                       kTerms.values[6],  -kTerms.values[7], kTerms.values[8],
                                       -kTerms.values[9]};
  return Horner(kSigned, r * r);
}

// x as r + quadrant * pi/2 with |r| <= pi/4; the quadrant modulo 4.
struct Reduced {
  double r;
  int quadrant;
};

Reduced ReduceByHalfPi(float x) {
  const double k = std::nearbyint(static_cast<double>(x) * kTwoOverPi);
  double r = static_cast<double>(x);
  for (const double part : kHalfPiParts) r -= k * part;
  const double quadrant = std::fmod(k, 4.0);
  return {r, static_cast<int>(quadrant < 0.0 ? quadrant + 4.0 : quadrant)};
}

// atan t for 0 <= t <= 1: the half-angle identity atan t = 2 atan(t / (1 + sqrt(1 + t^2)))
// twice brings t below tan(pi/16), where the series is short.
double AtanOfAtMostOne(double t) {
  static constexpr InverseOdds<13> kTerms;  // 1, 1/3, ... 1/25
  static constexpr double kSigned[] = {kTerms.values[0],  -kTerms.values[1], kTerms.values[2],
                                       -kTerms.values[3], kTerms.values[4],  -kTerms.values[5],
                                       kTerms.values[6],  -kTerms.values[7], kTerms.values[8],
                                       -kTerms.values[9], kTerms.values[10], -kTerms.values[11],
                                       kTerms.values[12]};
  for (int halving = 0; halving < 2; ++halving) t = t / (1.0 + std::sqrt(1.0 + t * t));
  return 4.0 * t * Horner(kSigned, t * t);
}

// The angle of the point (x, y) with x, y >= 0 and not both 0, from 0 to pi/2.
double FirstQuadrantAngle(double y, double x) {
  return y <= x ? AtanOfAtMostOne(y / x) : kHalfPi - AtanOfAtMostOne(x / y);
}

// 2^t for |t| up to a few hundred: 2^k times e^(r ln 2), |r| <= 1/2.
double Exp2Double(double t) {
  static constexpr InverseFactorials<0, 1, 17> kTerms;  // 1/0! ... 1/16!
  const double k = std::nearbyint(t);
  const double u = (t - k) * kLn2;
  return std::ldexp(Horner(kTerms.values, u), static_cast<int>(k));
}

// log2 x for finite x > 0: the exponent plus 2 atanh(s) / ln 2 of the mantissa m in
// [sqrt(1/2), sqrt(2)), s = (m - 1) / (m + 1), |s| <= 0.172.
double Log2Double(double x) {
  static constexpr InverseOdds<11> kTerms;  // 1, 1/3, ... 1/21
  int exponent = 0;
  double m = std::frexp(x, &exponent);
  if (m < 0x1.6a09e667f3bcdp-1) {
    m *= 2.0;
    --exponent;
  }
  const double s = (m - 1.0) / (m + 1.0);
  return exponent + 2.0 * s * Horner(kTerms.values, s * s) * kLog2OfE;
}

// 2^t as a float: from 2^128 up it has overflowed, below 2^-200 it has vanished.
float Exp2ToFloat(double t) {
  if (t >= 128.0) return std::numeric_limits<float>::infinity();
  if (t < -200.0) return 0.0f;
  return static_cast<float>(Exp2Double(t));
}

bool IsOddInteger(float y) {
  return std::fabs(y) < 0x1p24f && y == std::nearbyint(y) && std::fmod(y, 2.0f) != 0.0f;
}

}  // namespace

float Sin(float x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return x;
  const Reduced reduced = ReduceByHalfPi(x);
  switch (reduced.quadrant) {
    case 0:
      return static_cast<float>(SinKernel(reduced.r));
    case 1:
      return static_cast<float>(CosKernel(reduced.r));
    case 2:
      return static_cast<float>(-SinKernel(reduced.r));
    default:
      return static_cast<float>(-CosKernel(reduced.r));
  }
}

float Cos(float x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return 1.0f;
  const Reduced reduced = ReduceByHalfPi(x);
  switch (reduced.quadrant) {
    case 0:
      return static_cast<float>(CosKernel(reduced.r));
    case 1:
      return static_cast<float>(-SinKernel(reduced.r));
    case 2:
      return static_cast<float>(-CosKernel(reduced.r));
    default:
      return static_cast<float>(SinKernel(reduced.r));
  }
}

float Tan(float x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return x;
  const Reduced reduced = ReduceByHalfPi(x);
  const double sin = SinKernel(reduced.r), cos = CosKernel(reduced.r);
  return static_cast<float>(reduced.quadrant % 2 == 0 ? sin / cos : -cos / sin);
}

float Asin(float x) {
  if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(x) < kTiny) return x;
  const double a = std::fabs(static_cast<double>(x));
  // (1 - a)(1 + a) rather than 1 - a^2: both factors are exact near |x| = 1.
  const double angle = FirstQuadrantAngle(a, std::sqrt((1.0 - a) * (1.0 + a)));
  return static_cast<float>(std::signbit(x) ? -angle : angle);
}

float Acos(float x) {
  if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double a = std::fabs(static_cast<double>(x));
  const double angle = FirstQuadrantAngle(std::sqrt((1.0 - a) * (1.0 + a)), a);
  return static_cast<float>(std::signbit(x) ? kPi - angle : angle);
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool left = std::signbit(x);
  double angle;
  if (std::isinf(x) && std::isinf(y)) {
    angle = left ? 3.0 * kPi / 4.0 : kPi / 4.0;
  } else if (y == 0.0f || std::isinf(x)) {
    angle = left ? kPi : 0.0;
  } else if (x == 0.0f || std::isinf(y)) {
    angle = kHalfPi;
  } else {
    angle =
        FirstQuadrantAngle(std::fabs(static_cast<double>(y)), std::fabs(static_cast<double>(x)));
    if (left) angle = kPi - angle;
  }
  return static_cast<float>(std::signbit(y) ? -angle : angle);
}

float Exp(float x) {
  if (std::isnan(x)) return x;
  return Exp2ToFloat(static_cast<double>(x) * kLog2OfE);
}

float Exp2(float x) {
  if (std::isnan(x)) return x;
  return Exp2ToFloat(static_cast<double>(x));
}

float Log2(float x) {
  if (std::isnan(x) || x < 0.0f) return std::numeric_limits<float>::quiet_NaN();
  if (x == 0.0f) return -std::numeric_limits<float>::infinity();
  if (std::isinf(x)) return x;
  return static_cast<float>(Log2Double(static_cast<double>(x)));
}

float Pow(float x, float y) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (y == 0.0f || x == 1.0f) return 1.0f;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const float magnitude = std::fabs(x);
  if (std::isinf(y)) {
    if (magnitude == 1.0f) return 1.0f;
    return (magnitude > 1.0f) == (y > 0.0f) ? kInfinity : 0.0f;
  }
  if (x < 0.0f && !std::isinf(x) && y != std::nearbyint(y))
    return std::numeric_limits<float>::quiet_NaN();
  float result;
  if (magnitude == 0.0f || std::isinf(magnitude)) {
    result = (magnitude == 0.0f) == (y < 0.0f) ? kInfinity : 0.0f;
  } else {
    result = Exp2ToFloat(static_cast<double>(y) * Log2Double(static_cast<double>(magnitude)));
  }
  // A negative base keeps its sign under an odd power (a negative infinity too).
  return std::signbit(x) && IsOddInteger(y) ? -result : result;
}

}  // namespace engine
