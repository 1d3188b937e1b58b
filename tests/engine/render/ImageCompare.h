#pragma once
// Compares two pictures within a tolerance: renderers may round blends a
// level or two differently, but a picture that changed shows as many pixels
// far apart.
#include <filesystem>
#include <string>

#include "RenderFixture.h"

namespace rendertest {

struct ImageDifference {
    bool sameSize = false;
    int differingPixels = 0;  // pixels with a channel further apart than the tolerance
    int largestDifference = 0;
    int totalPixels = 0;
    double differingFraction() const;
};

ImageDifference Compare(const Image& expected, const Image& actual, int channelTolerance);

// PNG files to and from Images (RGBA). Load returns an empty image on failure.
Image LoadPng(const std::filesystem::path& file);
bool SavePng(const Image& image, const std::filesystem::path& file);
// Black where equal, the absolute channel difference (x 4, for visibility)
// elsewhere.
Image DifferenceImage(const Image& expected, const Image& actual);

}  // namespace rendertest
