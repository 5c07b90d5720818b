// SPDX-License-Identifier: GPL-3.0-or-later
// The help's figure of the acid-base plane for the web edition's copy of
// the help, drawn from the plane's description by the SVG writer: the
// default coefficients, no status, the legend given by the page as text.
// Run by Node.js at build time:
//   plane_figure.js <output.svg>
#include <cstdio>
#include <string>

#include "plane/bicarbonate_picture.h"
#include "plane/svg_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.svg>\n", argv[0]);
        return 2;
    }
    // The size the help page gives the figure, as the desktop's.
    tolvane::plane::BicarbonateScene scene;
    scene.legend = false;
    const std::string svg = tolvane::plane::SvgDocument(
        tolvane::plane::DescribeBicarbonatePlane(scene, {400, 360},
                                                 tolvane::plane::ApproximateMeasure()),
        "The acid-base plane: " + scene.title,
        "Lines of equal pH and the six lines of expected compensation from the normal point "
        "40 / 24 with the default coefficients, each with the band within which no mixed "
        "disorder is found.");
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
