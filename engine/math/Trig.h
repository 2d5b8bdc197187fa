#pragma once

namespace engine {

// The float functions the game's maths calls, computed here from additions, multiplications,
// divisions and square roots alone, so that they give the same bits on every C library (the
// desktop's glibc and the browser's musl each have their own sinf, and a seeded run would play
// differently on each). Each is within one unit in the last place of the correctly rounded
// result, and almost always exactly it: they work in double and round once at the end.
// Sin, Cos and Tan reduce their angle exactly for |x| < 2^27 radians; beyond, they still agree
// everywhere but lose accuracy (no angle of the game comes near).
float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan2(float y, float x);
float Exp(float x);
float Exp2(float x);
float Log2(float x);
float Pow(float x, float y);

}  // namespace engine
