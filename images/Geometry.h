#pragma once

#include "images/AlphaPicture.h"
#include "images/Picture.h"
#include "images/Transparency.h"

#include <cstdint>
#include <optional>

// A picture's geometry, in this order: crop, rotate, flip, scale into a box.
//
// Scaling a w x h picture into a W x H box:
// - stretch: the picture becomes W x H.
// - fit: the scale is s = min(W / w, H / h). The side it is set by becomes
//   the box's; the other is the picture's times s to the nearest integer,
//   halves up, and at least 1: W x max(1, floor(h W / w + 1/2)) where
//   W h <= H w, else max(1, floor(w H / h + 1/2)) x H. The scaled picture
//   is centred in the box, (W - sw) / 2 and (H - sh) / 2 from its top left,
//   rounded down, and the room around it is padding: the background colour,
//   or alpha 0.
// - fill: the scale is s = max(W / w, H / h), the sides found as for fit:
//   W x floor(h W / w + 1/2) where W h >= H w, else floor(w H / h + 1/2) x
//   H, neither under the box's. The box is cut from the middle of the scaled
//   picture, (sw - W) / 2 and (sh - H) / 2 from its top left, rounded down.
// The scaled picture's pixel (u, v) then takes, along each axis (the
// picture's side n, the scaled side m):
// - nearest: the source pixel whose centre is nearest its own centre,
//   floor((u + 1/2) n / m);
// - area: every source pixel it covers, weighted by how much of it. With
//   the axis counted in steps of 1/m of a source pixel, it covers
//   [u n, (u + 1) n) and source pixel i covers [i m, (i + 1) m); the
//   weight is the length of the overlap, an integer, and the weights along
//   an axis sum to n. A channel is the sum of weight x times weight y times
//   the value over every pixel, divided by w h, to the nearest integer,
//   halves up. The same source pixels, unscaled, come back unchanged.
// The alpha goes through the same geometry as the colours, so the mask of
// a scaled picture is its scaled alpha held to 128.

struct CropRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const CropRectangle &) const = default;
};

enum class Rotation { none, clockwise90, clockwise180, clockwise270 };

enum class Flip {
    none,
    horizontal, // left and right exchanged
    vertical,   // top and bottom exchanged
};

enum class ResizeMode { fit, fill, stretch };

enum class ScaleFilter { area, nearest };

struct BoxSize {
    int width = 0;
    int height = 0;

    bool operator==(const BoxSize &) const = default;
};

inline constexpr int kMaxBoxSide = 65535;
inline constexpr int kMaxGeometrySide = 1 << 24;

struct PictureGeometry {
    std::optional<CropRectangle> crop;
    Rotation rotation = Rotation::none;
    Flip flip = Flip::none;
    std::optional<BoxSize> size; // none: the pixels as they are
    ResizeMode resize = ResizeMode::fit;
    ScaleFilter filter = ScaleFilter::area;
    std::uint64_t maxPixels = 67'108'864; // the box's, as kDefaultMaxPixels
};

// Why a geometry was not applied; the front end words it.
enum class GeometryFailure {
    cropOutside,    // crop is not inside the picture of width x height
    sizeOutOfRange, // a box side not 1 to kMaxBoxSide, or a picture side not 1 to
                    // kMaxGeometrySide: width x height is the one; or a scaled side
                    // times the picture's over 2^62
    tooManyPixels,  // the box, width x height, is over limit pixels
    pastMostPixels, // the box, width x height, is over limit = kMostPicturePixels
    outOfMemory,
};

struct GeometryError {
    GeometryFailure kind = GeometryFailure::cropOutside;
    CropRectangle crop;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint64_t limit = 0;

    bool operator==(const GeometryError &) const = default;
};

inline GeometryError geometryError(GeometryFailure kind) {
    GeometryError error;
    error.kind = kind;
    return error;
}

// Where a scaled picture lies: the result is width x height, and the whole
// picture scaled is scaledWidth x scaledHeight with its top left at (x, y)
// in the result: fit's offset, or minus fill's.
struct ScaledPlacement {
    int width = 0;
    int height = 0;
    std::uint64_t scaledWidth = 0;
    std::uint64_t scaledHeight = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;

    bool operator==(const ScaledPlacement &) const = default;
};

// For a picture and a box of sides of at least 1.
ScaledPlacement placeScaled(int width, int height, BoxSize box, ResizeMode resize);

// Fit's padding is the background.
bool applyGeometry(const RgbPicture &picture, const PictureGeometry &geometry, RgbColour background,
                   RgbPicture *result, GeometryError *error);

// Fit's padding is alpha 0.
bool applyGeometry(const AlphaPicture &picture, const PictureGeometry &geometry,
                   AlphaPicture *result, GeometryError *error);

// The same of a picture made for it, its pixels taken rather than copied:
// without a crop, a turn, a flip or a box they come back as they are.
bool applyGeometry(RgbPicture &&picture, const PictureGeometry &geometry, RgbColour background,
                   RgbPicture *result, GeometryError *error);
bool applyGeometry(AlphaPicture &&picture, const PictureGeometry &geometry, AlphaPicture *result,
                   GeometryError *error);
