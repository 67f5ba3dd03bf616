#pragma once
// The twenty-five easing curves: elapsed time t, duration d, end value,
// start value. Nothing is clamped; t beyond d extends the formula.

namespace Easing {

using Function = double (*)(double t, double d, double end, double start);

// A quarter turn as the nearest float.
inline constexpr float Rad90 = 1.5707964f;

double InQuad(double t, double d, double end, double start);
double OutQuad(double t, double d, double end, double start);
double InOutQuad(double t, double d, double end, double start);
double InCubic(double t, double d, double end, double start);
double OutCubic(double t, double d, double end, double start);
double InOutCubic(double t, double d, double end, double start);
double InQuart(double t, double d, double end, double start);
double OutQuart(double t, double d, double end, double start);
double InOutQuart(double t, double d, double end, double start);
double InQuint(double t, double d, double end, double start);
double OutQuint(double t, double d, double end, double start);
double InOutQuint(double t, double d, double end, double start);
double InSine(double t, double d, double end, double start);
double OutSine(double t, double d, double end, double start);
double InOutSine(double t, double d, double end, double start);
double InExp(double t, double d, double end, double start);
double OutExp(double t, double d, double end, double start);
double InOutExp(double t, double d, double end, double start);
double InCirc(double t, double d, double end, double start);
double OutCirc(double t, double d, double end, double start);
double InOutCirc(double t, double d, double end, double start);
double OutBounce(double t, double d, double end, double start);
double InBounce(double t, double d, double end, double start);
double InOutBounce(double t, double d, double end, double start);
double Linear(double t, double d, double end, double start);

// The catalogue's order: the bounce family lists ease-out first.
extern const Function easingtable[25];

}   // namespace Easing
