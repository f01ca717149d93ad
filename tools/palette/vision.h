// Colour-vision deficiencies: how the tweak's accents look to people with
// protanopia, deuteranopia and tritanopia, and whether two colours can still
// be told apart.
//
// The simulation is the physiologically based model of Machado, Oliveira and
// Fernandes, "A Physiologically-based Model for Simulation of Color Vision
// Deficiency", IEEE Transactions on Visualization and Computer Graphics 15(6),
// 2009, with the published matrices for severity 1.0 (full dichromacy),
// applied to linear sRGB.
//
// Told apart: the distance of the two simulated colours in OKLab's a-b plane
// (hue and colourfulness; lightness left out, since the contrast checks judge
// it and an accent is recognised by its colour). A difference that is barely
// noticeable (about 0.02 in OKLab) does not make a tint read as a different
// colour at a glance; kTellApart is ten times that, about two thirds of the
// chroma of sRGB's most vivid colours (red 0.26, blue 0.31). Red against
// green keeps less than 0.08 of it for protanopes and deuteranopes and blue
// against yellow less than 0.18 for tritanopes, while each keeps more than 0.3
// for the other deficiencies (tests/tools/vision_test.cpp holds these pairs).
#pragma once

#include <string>

#include "colour/components.h"

namespace palette {

using colour::RGBA;

enum class Deficiency { Protanopia, Deuteranopia, Tritanopia };
inline constexpr Deficiency kDeficiencies[] = {Deficiency::Protanopia, Deficiency::Deuteranopia,
                                               Deficiency::Tritanopia};
std::string nameOf(Deficiency d);  // "protanopia", ...

// c as seen with the deficiency (opaque; c's alpha is not read).
RGBA simulate(RGBA c, Deficiency d);

inline constexpr double kTellApart = 0.2;

// Distance of a and b in OKLab's a-b plane, as they are (normal vision).
double chromaDistance(RGBA a, RGBA b);
// The same once both are seen with the deficiency.
double chromaDistance(RGBA a, RGBA b, Deficiency d);

}  // namespace palette
