/*
 * Simulates a colour-vision deficiency on one colour and measures how far apart two colours stay
 * in hue and colourfulness. A colour goes from sRGB to linear light, through the matrix of the
 * deficiency and back to sRGB; the distance is then taken between the a and b parts of OKLab. The
 * distance with a deficiency simulates both colours first and hands them to the plain one.
 */
#include "tools/palette/vision.h"

#include <algorithm>
#include <cmath>

#include "tools/palette/contrast.h"

namespace palette {
namespace {

// Machado, Oliveira and Fernandes 2009, severity 1.0, on linear RGB.
constexpr double kProtanopia[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr double kDeuteranopia[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr double kTritanopia[3][3] = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

// Returns a reference to the whole 3x3 array, so no copy is made. A value that is neither of the
// first two falls through to tritanopia.
const double (&matrixOf(Deficiency d))[3][3] {
    return d == Deficiency::Protanopia ? kProtanopia : d == Deficiency::Deuteranopia ? kDeuteranopia : kTritanopia;
}

}  // namespace

std::string nameOf(Deficiency d) {
    return d == Deficiency::Protanopia ? "protanopia" : d == Deficiency::Deuteranopia ? "deuteranopia" : "tritanopia";
}

RGBA simulate(RGBA c, Deficiency d) {
    const double (&m)[3][3] = matrixOf(d);
    const double in[3] = {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b)};
    double out[3];
    // The rows sum to about 1, so greys stay grey: the first protanopia row gives 0.152286 +
    // 1.052583 - 0.204868 = 1.000001 for white. A result can leave 0 to 1, as pure red's blue part
    // does at -0.003882.
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return colour::opaque(linearToSrgb(out[0]), linearToSrgb(out[1]), linearToSrgb(out[2]));
}

double chromaDistance(RGBA a, RGBA b) {
    const Oklab x = toOklab(a), y = toOklab(b);
    return std::hypot(x.a - y.a, x.b - y.b);
}

double chromaDistance(RGBA a, RGBA b, Deficiency d) { return chromaDistance(simulate(a, d), simulate(b, d)); }

}  // namespace palette
