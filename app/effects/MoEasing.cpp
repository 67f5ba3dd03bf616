/*
 * Computes eased values between a start and an end, and lists the curves in a table for lookup by
 * index. Each curve takes the change c = end - start and scales it by a shape of t / d, so d must
 * not be zero where a formula divides by it. The end value comes before the start value in the
 * arguments. The in-out curves rescale time to v = t / (d / 2), running an ease-in below 1 and an
 * ease-out from 1 on.
 */
#include "app/effects/MoEasing.h"

#include <cmath>

namespace Easing {
namespace {
constexpr float kPi = 3.1415927f;
}

double InQuad(double t, double d, double end, double start) {
    const double c = end - start, u = t / d;
    return start + c * u * u;
}
// u * (u - 2) runs from 0 to -1, hence the subtraction: at half time it is -0.75, giving start +
// 0.75c.
double OutQuad(double t, double d, double end, double start) {
    const double c = end - start, u = t / d;
    return start - c * u * (u - 2);
}
double InOutQuad(double t, double d, double end, double start) {
    const double c = end - start, v = t / (d / 2);
    if (v < 1) return start + c / 2 * v * v;
    // At t = 0.75d, v is 1.5 and w is 0.5, so the bracket is -1.75 and the result start + 0.875c.
    // At v = 1 both halves give start + c / 2.
    const double w = v - 1;
    return start - c / 2 * (w * (w - 2) - 1);
}
double InCubic(double t, double d, double end, double start) {
    const double c = end - start, u = t / d;
    return start + c * u * u * u;
}
double OutCubic(double t, double d, double end, double start) {
    const double c = end - start, w = t / d - 1;
    return start + c * (w * w * w + 1);
}
double InOutCubic(double t, double d, double end, double start) {
    const double c = end - start, v = t / (d / 2);
    if (v < 1) return start + c / 2 * v * v * v;
    const double w = v - 2;
    return start + c / 2 * (w * w * w + 2);
}
double InQuart(double t, double d, double end, double start) {
    const double c = end - start, u = t / d;
    return start + c * u * u * u * u;
}
double OutQuart(double t, double d, double end, double start) {
    // w runs from -1 to 0. Its fourth power is positive, so the sign is flipped here, unlike in
    // the cubic and quintic curves.
    const double c = end - start, w = t / d - 1;
    return start - c * (w * w * w * w - 1);
}
double InOutQuart(double t, double d, double end, double start) {
    const double c = end - start, v = t / (d / 2);
    if (v < 1) return start + c / 2 * v * v * v * v;
    const double w = v - 2;
    return start - c / 2 * (w * w * w * w - 2);
}
double InQuint(double t, double d, double end, double start) {
    const double c = end - start, u = t / d;
    return start + c * u * u * u * u * u;
}
double OutQuint(double t, double d, double end, double start) {
    const double c = end - start, w = t / d - 1;
    return start + c * (w * w * w * w * w + 1);
}
double InOutQuint(double t, double d, double end, double start) {
    const double c = end - start, v = t / (d / 2);
    if (v < 1) return start + c / 2 * v * v * v * v * v;
    const double w = v - 2;
    return start + c / 2 * (w * w * w * w * w + 2);
}
double InSine(double t, double d, double end, double start) {
    const double c = end - start;
    // Rad90 is a rounded float, so at t = d the cosine is not quite zero and the result misses end
    // by about 4e-8 of c.
    return start + c - c * std::cos(t * Rad90 / d);
}
double OutSine(double t, double d, double end, double start) {
    const double c = end - start;
    return start + c * std::sin(t * Rad90 / d);
}
double InOutSine(double t, double d, double end, double start) {
    const double c = end - start;
    return start - c / 2 * (std::cos(kPi * t / d) - 1);
}
double InExp(double t, double d, double end, double start) {
    const double c = end - start;
    // The power is still 1/1024 at t = 0, so the exact test is what makes the curve begin at
    // start.
    return t == 0 ? start : start + c * std::pow(2.0, 10 * (t / d - 1));
}
double OutExp(double t, double d, double end, double start) {
    const double c = end - start;
    // The mirrored case: without the test the curve would stop 1/1024 of c short of end.
    return t == d ? start + c : start + c * (1 - std::pow(2.0, -10 * t / d));
}
double InOutExp(double t, double d, double end, double start) {
    if (t == 0) return start;
    if (t == d) return end;
    const double c = end - start, v = t / (d / 2);
    if (v < 1) return start + c / 2 * std::pow(2.0, 10 * (v - 1));
    return start + c / 2 * (2 - std::pow(2.0, -10 * (v - 1)));
}
// The root needs t within -d to d; beyond that its argument is negative and the result is NaN.
double InCirc(double t, double d, double end, double start) {
    const double c = end - start, u = t / d;
    return start - c * (std::sqrt(1 - u * u) - 1);
}
// Here w is shifted by one, so the root is real for t from 0 to 2d.
double OutCirc(double t, double d, double end, double start) {
    const double c = end - start, w = t / d - 1;
    return start + c * std::sqrt(1 - w * w);
}
double InOutCirc(double t, double d, double end, double start) {
    const double c = end - start, v = t / (d / 2);
    if (v < 1) return start - c / 2 * (std::sqrt(1 - v * v) - 1);
    const double w = v - 2;
    return start + c / 2 * (std::sqrt(1 - w * w) + 1);
}
// Four parabolas share the factor 7.5625, which is 2.75 squared, so the first reaches exactly 1 at
// u = 1 / 2.75. The later ones dip to 0.75, 0.9375 and 0.984375 and climb back to 1. At u = 0.5, w
// is about -0.045 and the result start + 0.765625c.
double OutBounce(double t, double d, double end, double start) {
    const double c = end - start, u = t / d;
    if (u < 1 / 2.75) return start + c * (7.5625 * u * u);
    if (u < 2 / 2.75) {
        const double w = u - 1.5 / 2.75;
        return start + c * (7.5625 * w * w + 0.75);
    }
    if (u < 2.5 / 2.75) {
        const double w = u - 2.25 / 2.75;
        return start + c * (7.5625 * w * w + 0.9375);
    }
    const double w = u - 2.625 / 2.75;
    return start + c * (7.5625 * w * w + 0.984375);
}
double InBounce(double t, double d, double end, double start) {
    const double c = end - start;
    // Runs OutBounce backwards in time. Passing c and 0 as end and start yields a bare offset,
    // which is taken from the end value.
    return start + c - OutBounce(d - t, d, c, 0);
}
double InOutBounce(double t, double d, double end, double start) {
    const double c = end - start;
    // Each half runs a full bounce at double speed and half height; the second adds 0.5c to
    // continue from the middle.
    if (t < d * 0.5) return start + 0.5 * InBounce(t * 2, d, c, 0);
    return start + 0.5 * OutBounce(t * 2 - d, d, c, 0) + 0.5 * c;
}
double Linear(double t, double d, double end, double start) {
    const double c = end - start;
    return start + c * t / d;
}

// Lookup by index depends on this order: 0 is InQuad, 21 OutBounce, 22 InBounce and 24 Linear.
const Function easingtable[25] = {
    InQuad,  OutQuad,  InOutQuad,  InCubic, OutCubic, InOutCubic, InQuart,   OutQuart,  InOutQuart,
    InQuint, OutQuint, InOutQuint, InSine,  OutSine,  InOutSine,  InExp,     OutExp,    InOutExp,
    InCirc,  OutCirc,  InOutCirc,  OutBounce, InBounce, InOutBounce, Linear,
};

}   // namespace Easing
