// SPDX-License-Identifier: GPL-3.0-or-later
// How colours look to viewers with a red-green colour deficiency, and how
// far apart two colours look: for the checks and pictures of the map's
// palette. The simulation is Machado, Oliveira and Fernandes's (IEEE TVCG
// 2009) at full severity, on linear sRGB; the difference is CIE76 in CIELAB.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include <QColor>
#include <QImage>

namespace tolvane::testing {

enum class Vision { Normal, Protanopia, Deuteranopia };

inline double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

inline double Encoded(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// The colour in linear sRGB as the viewer sees it.
inline std::array<double, 3> SeenLinear(const QColor& colour, Vision vision) {
    using Matrix = std::array<std::array<double, 3>, 3>;
    static const Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                        {0.114503, 0.786281, 0.099216},
                                        {-0.003882, -0.048116, 1.051998}}};
    static const Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                          {0.280085, 0.672501, 0.047413},
                                          {-0.011820, 0.042940, 0.968881}}};
    const std::array<double, 3> rgb = {Linear(colour.redF()), Linear(colour.greenF()),
                                       Linear(colour.blueF())};
    if (vision == Vision::Normal) return rgb;
    const Matrix& m = vision == Vision::Protanopia ? kProtanopia : kDeuteranopia;
    std::array<double, 3> seen{};
    for (int r = 0; r < 3; ++r)
        seen[r] = std::clamp(m[r][0] * rgb[0] + m[r][1] * rgb[1] + m[r][2] * rgb[2], 0.0, 1.0);
    return seen;
}

inline QColor Seen(const QColor& colour, Vision vision) {
    const std::array<double, 3> seen = SeenLinear(colour, vision);
    return QColor::fromRgbF(static_cast<float>(Encoded(seen[0])),
                            static_cast<float>(Encoded(seen[1])),
                            static_cast<float>(Encoded(seen[2])));
}

inline std::array<double, 3> Lab(const std::array<double, 3>& rgb) {
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76 colour difference as the viewer sees the two colours.
inline double SeenDifference(const QColor& a, const QColor& b, Vision vision) {
    const std::array<double, 3> la = Lab(SeenLinear(a, vision));
    const std::array<double, 3> lb = Lab(SeenLinear(b, vision));
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// The picture as the viewer sees it.
inline QImage SeenPicture(const QImage& picture, Vision vision) {
    QImage seen = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < seen.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(seen.scanLine(y));
        for (int x = 0; x < seen.width(); ++x) line[x] = Seen(QColor(line[x]), vision).rgb();
    }
    return seen;
}

}  // namespace tolvane::testing
