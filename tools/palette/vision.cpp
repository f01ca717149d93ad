#include "tools/palette/vision.h"

#include <algorithm>
#include <cmath>

namespace palette {
namespace {

double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
double toLinear(double v) {
    v = clamp01(v);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double fromLinear(double v) {
    v = clamp01(v);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// Machado, Oliveira and Fernandes 2009, severity 1.0, on linear RGB.
constexpr double kProtanopia[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr double kDeuteranopia[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr double kTritanopia[3][3] = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

const double (&matrixOf(Deficiency d))[3][3] {
    return d == Deficiency::Protanopia ? kProtanopia : d == Deficiency::Deuteranopia ? kDeuteranopia : kTritanopia;
}

// OKLab a and b of a colour (Ottosson's published matrices).
std::pair<double, double> ab(RGBA c) {
    const double r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

}  // namespace

std::string nameOf(Deficiency d) {
    return d == Deficiency::Protanopia ? "protanopia" : d == Deficiency::Deuteranopia ? "deuteranopia" : "tritanopia";
}

RGBA simulate(RGBA c, Deficiency d) {
    const double (&m)[3][3] = matrixOf(d);
    const double in[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return colour::opaque(fromLinear(out[0]), fromLinear(out[1]), fromLinear(out[2]));
}

double chromaDistance(RGBA a, RGBA b) {
    const auto [a1, b1] = ab(a);
    const auto [a2, b2] = ab(b);
    return std::hypot(a1 - a2, b1 - b2);
}

double chromaDistance(RGBA a, RGBA b, Deficiency d) { return chromaDistance(simulate(a, d), simulate(b, d)); }

}  // namespace palette
