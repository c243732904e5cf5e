/*
 * Crops, turns, flips and scales a picture, in that order, by way of an interleaved raster that
 * serves colours and alpha alike. The whole request is checked against the picture's sides before
 * any step runs, and the steps rely on those checks for their indices and for arithmetic that
 * stays within 64 bits. Scaling first works out which source columns and rows feed each result
 * column and row, then combines the two lists pixel by pixel. Failures, running out of memory
 * included, come back as false with an optional error, and the caller's result is assigned only
 * after every step has succeeded.
 */
#include "images/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace {

// A picture of any number of channels, so that the colours and the alpha
// go through one piece of code.
struct Raster {
    // Sides are in pixels; values holds the channels of a pixel side by side, row by row from the
    // top, width x height x channels in all.
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> values;

    // Gives the position of the pixel's first channel. The factors are widened before multiplying
    // so the product isn't limited to int: in a raster 10 wide with 3 channels, (2, 1) is at 36.
    std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels);
    }
};

// The values start at 0. A failed allocation is thrown from here and turned into an error by
// transformed.
Raster sized(int width, int height, int channels) {
    Raster raster{width, height, channels, {}};
    raster.values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                         static_cast<std::size_t>(channels));
    return raster;
}

// Copies whole row segments. The rectangle must lie inside the source, which checkGeometry has
// established, as nothing is tested here.
Raster cropped(const Raster &source, const CropRectangle &crop) {
    Raster result = sized(crop.width, crop.height, source.channels);
    const std::size_t rowBytes =
        static_cast<std::size_t>(crop.width) * static_cast<std::size_t>(source.channels);
    for (int y = 0; y < crop.height; ++y) {
        const auto from =
            source.values.begin() + static_cast<std::ptrdiff_t>(source.index(crop.x, crop.y + y));
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  result.values.begin() + static_cast<std::ptrdiff_t>(result.index(0, y)));
    }
    return result;
}

// Each result pixel (x, y) from the source pixel sourceOf(x, y) gives.
template <typename SourceOf>
Raster remapped(const Raster &source, int width, int height, SourceOf sourceOf) {
    // Working backwards from the result fills each of its pixels exactly once. It needs a raster
    // of its own, because writing over the source would destroy pixels still to be read.
    Raster result = sized(width, height, source.channels);
    const std::size_t channels = static_cast<std::size_t>(source.channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto [sx, sy] = sourceOf(x, y);
            const std::size_t from = source.index(sx, sy);
            const std::size_t to = result.index(x, y);
            for (std::size_t c = 0; c < channels; ++c) {
                result.values[to + c] = source.values[from + c];
            }
        }
    }
    return result;
}

// A quarter turn makes a result h wide and w high. In a 3 x 2 picture turned by 90 degrees, result
// pixel (1, 0) comes from source (0, 0): the top left goes to the top right.
Raster rotated(const Raster &source, Rotation rotation) {
    const int w = source.width;
    const int h = source.height;
    switch (rotation) {
    case Rotation::clockwise90: // the top row becomes the right column
        return remapped(source, h, w, [h](int x, int y) { return std::pair(y, h - 1 - x); });
    case Rotation::clockwise180:
        return remapped(source, w, h,
                        [w, h](int x, int y) { return std::pair(w - 1 - x, h - 1 - y); });
    case Rotation::clockwise270: // the top row becomes the left column, read upwards
        return remapped(source, h, w, [w](int x, int y) { return std::pair(w - 1 - y, x); });
    case Rotation::none:
        break;
    }
    return source;
}

// The sides stay the same, so checkGeometry needs no step for a flip.
Raster flipped(const Raster &source, Flip flip) {
    const int w = source.width;
    const int h = source.height;
    if (flip == Flip::horizontal) {
        return remapped(source, w, h, [w](int x, int y) { return std::pair(w - 1 - x, y); });
    }
    if (flip == Flip::vertical) {
        return remapped(source, w, h, [h](int x, int y) { return std::pair(x, h - 1 - y); });
    }
    return source;
}

// The source pixels one result pixel takes along one axis, with their
// weights; none for padding.
struct Tap {
    // The column or row in the source, depending on the axis.
    std::size_t index = 0;
    // For area, the overlap in steps of 1/m of a source pixel; for nearest, 1.
    std::uint64_t weight = 0;
};

// The taps of all result pixels along one axis, kept in one list. A result column's taps are the
// same in every row, so they are worked out once instead of for each pixel.
struct AxisTaps {
    std::vector<std::size_t>
        begin; // result pixel r's taps are taps[begin[r]] to taps[begin[r + 1]]
    std::vector<Tap> taps;
    std::uint64_t total = 1; // what the weights of one result pixel sum to
};

// Along an axis of source side n, scaled side m, the scaled picture's start
// at offset in the result, and length result pixels.
AxisTaps axisTaps(std::uint64_t n, std::uint64_t m, std::int64_t offset, int length,
                  ScaleFilter filter) {
    AxisTaps axis;
    axis.total = filter == ScaleFilter::area ? n : 1;
    // One more than length, for the closing entry that gives the last pixel's range its end.
    axis.begin.reserve(static_cast<std::size_t>(length) + 1);
    for (int r = 0; r < length; ++r) {
        // Recorded before the padding test, so a pixel outside the scaled picture still has an
        // entry, and its range is empty.
        axis.begin.push_back(axis.taps.size());
        // With fill the offset is zero or negative, so this skips the part cut away: an offset of
        // -50 makes result pixel 0 the scaled pixel 50.
        const std::int64_t scaled = r - offset;
        if (scaled < 0 || static_cast<std::uint64_t>(scaled) >= m) {
            continue;
        }
        const std::uint64_t u = static_cast<std::uint64_t>(scaled);
        if (filter == ScaleFilter::nearest) {
            // floor((2u + 1) n / 2m), without the doubled product.
            const std::uint64_t q = u * n / m;
            // As u n = q m + rest, the whole part q can be taken out and only the remainder
            // doubled. For n = 5, m = 2, u = 1: q = 2, rest = 1, and 2 + 7 / 4 gives source pixel
            // 3.
            const std::uint64_t rest = u * n % m;
            axis.taps.push_back({static_cast<std::size_t>(q + (2 * rest + n) / (2 * m)), 1});
            continue;
        }
        const std::uint64_t from = u * n;
        const std::uint64_t to = from + n;
        // The end is exclusive, hence to - 1; dividing to itself would add a pixel of weight 0,
        // past the source at the far edge. With n = 3 and m = 2, scaled pixel 0 covers [0, 3) and
        // takes weights 2 and 1 from source pixels 0 and 1.
        for (std::uint64_t i = from / m; i <= (to - 1) / m; ++i) {
            const std::uint64_t weight = std::min(to, (i + 1) * m) - std::max(from, i * m);
            axis.taps.push_back({static_cast<std::size_t>(i), weight});
        }
    }
    axis.begin.push_back(axis.taps.size());
    return axis;
}

// padding must have one value for each channel, as it is copied whole into a result pixel.
Raster scaled(const Raster &source, const ScaledPlacement &place, ScaleFilter filter,
              const std::vector<std::uint8_t> &padding) {
    const AxisTaps columns = axisTaps(static_cast<std::uint64_t>(source.width), place.scaledWidth,
                                      place.x, place.width, filter);
    const AxisTaps rows = axisTaps(static_cast<std::uint64_t>(source.height), place.scaledHeight,
                                   place.y, place.height, filter);
    Raster result = sized(place.width, place.height, source.channels);
    const std::size_t channels = static_cast<std::size_t>(source.channels);
    // The area filter's divisor is source width times height, at most 2^48 under kMaxGeometrySide,
    // so sums of bytes still fit 64 bits when doubled. For nearest it is 1.
    const std::uint64_t total = columns.total * rows.total;
    // Allocated once and cleared for reuse, to keep allocation out of the pixel loops.
    std::vector<std::uint64_t> sums(channels);
    std::vector<std::uint64_t> rowSums(channels);
    for (int y = 0; y < place.height; ++y) {
        const std::size_t yu = static_cast<std::size_t>(y);
        for (int x = 0; x < place.width; ++x) {
            const std::size_t xu = static_cast<std::size_t>(x);
            std::uint8_t *out = result.values.data() + result.index(x, y);
            // An empty range on either axis puts the pixel outside the scaled picture.
            if (rows.begin[yu] == rows.begin[yu + 1] ||
                columns.begin[xu] == columns.begin[xu + 1]) {
                std::copy(padding.begin(), padding.end(), out);
                continue;
            }
            std::fill(sums.begin(), sums.end(), 0);
            for (std::size_t j = rows.begin[yu]; j < rows.begin[yu + 1]; ++j) {
                const Tap &row = rows.taps[j];
                // Columns are summed for one source row first, and that sum is multiplied by the
                // row's weight, which equals weighting every pixel by the product of both.
                std::fill(rowSums.begin(), rowSums.end(), 0);
                const std::uint8_t *line =
                    source.values.data() + source.index(0, static_cast<int>(row.index));
                for (std::size_t i = columns.begin[xu]; i < columns.begin[xu + 1]; ++i) {
                    const Tap &column = columns.taps[i];
                    const std::uint8_t *pixel = line + column.index * channels;
                    for (std::size_t c = 0; c < channels; ++c) {
                        rowSums[c] += column.weight * pixel[c];
                    }
                }
                for (std::size_t c = 0; c < channels; ++c) {
                    sums[c] += row.weight * rowSums[c];
                }
            }
            for (std::size_t c = 0; c < channels; ++c) {
                // Adding total before dividing by twice the total rounds halves up. Source pixels
                // 10, 20, 30 in one row scaled to two give a first sum of 2 * 10 + 1 * 20 = 40
                // over 3, so 83 / 6 = 13.
                out[c] = static_cast<std::uint8_t>((2 * sums[c] + total) / (2 * total));
            }
        }
    }
    return result;
}

// error may be null when the caller doesn't want the reason. Returning false lets a caller fail in
// one statement.
bool fail(GeometryError *error, GeometryError failure) {
    if (error != nullptr) {
        *error = failure;
    }
    return false;
}

GeometryError sizeOutOfRange(std::int64_t width, std::int64_t height) {
    GeometryError failure = geometryError(GeometryFailure::sizeOutOfRange);
    failure.width = width;
    failure.height = height;
    return failure;
}

// Every check before any pixel is touched.
bool checkGeometry(int width, int height, const PictureGeometry &geometry, GeometryError *error) {
    // The upper limit also bounds the weight sums in scaled.
    if (width < 1 || height < 1 || width > kMaxGeometrySide || height > kMaxGeometrySide) {
        return fail(error, sizeOutOfRange(width, height));
    }
    if (geometry.crop) {
        const CropRectangle &crop = *geometry.crop;
        // Added in 64 bits, since x plus width can exceed int before the rectangle has been
        // tested.
        const std::int64_t right = std::int64_t{crop.x} + crop.width;
        const std::int64_t bottom = std::int64_t{crop.y} + crop.height;
        if (crop.x < 0 || crop.y < 0 || crop.width < 1 || crop.height < 1 || right > width ||
            bottom > height) {
            GeometryError failure = geometryError(GeometryFailure::cropOutside);
            failure.crop = crop;
            failure.width = width;
            failure.height = height;
            return fail(error, failure);
        }
        // From here on width and height follow the picture through the steps, so the box is tested
        // against the sides that scaling will really get.
        width = crop.width;
        height = crop.height;
    }
    if (geometry.rotation == Rotation::clockwise90 || geometry.rotation == Rotation::clockwise270) {
        std::swap(width, height);
    }
    if (!geometry.size) {
        return true;
    }
    const BoxSize box = *geometry.size;
    // Tested before the multiplication below, which needs sides that are not negative.
    if (box.width < 1 || box.height < 1 || box.width > kMaxBoxSide || box.height > kMaxBoxSide) {
        return fail(error, sizeOutOfRange(box.width, box.height));
    }
    // The box's pixels are known before any is made: past what memory may
    // hold, the picture is refused here, not by the kernel later.
    const std::uint64_t boxPixels =
        static_cast<std::uint64_t>(box.width) * static_cast<std::uint64_t>(box.height);
    if (boxPixels > geometry.maxPixels || boxPixels > kMostPicturePixels) {
        // The smaller of the two limits is the one reported, and decides the kind of failure.
        const bool ofMaxPixels = geometry.maxPixels <= kMostPicturePixels;
        GeometryError failure = geometryError(ofMaxPixels ? GeometryFailure::tooManyPixels
                                                          : GeometryFailure::pastMostPixels);
        failure.width = box.width;
        failure.height = box.height;
        failure.limit = ofMaxPixels ? geometry.maxPixels : kMostPicturePixels;
        return fail(error, failure);
    }
    // The area filter counts in steps of 1/m of a source pixel, up to m n.
    const ScaledPlacement place = placeScaled(width, height, box, geometry.resize);
    constexpr std::uint64_t kMaxProduct = std::uint64_t{1} << 62;
    // Divides the limit instead of multiplying the sides, so the test itself can't overflow. Both
    // sides are at least 1 by now.
    if (place.scaledWidth > kMaxProduct / static_cast<std::uint64_t>(width) ||
        place.scaledHeight > kMaxProduct / static_cast<std::uint64_t>(height)) {
        return fail(error, sizeOutOfRange(box.width, box.height));
    }
    return true;
}

// A geometry refused by the check leaves raster as it was. After that, each step builds a new
// raster and replaces the old one once it is complete.
bool transformed(Raster &raster, const PictureGeometry &geometry,
                 const std::vector<std::uint8_t> &padding, GeometryError *error) {
    if (!checkGeometry(raster.width, raster.height, geometry, error)) {
        return false;
    }
    try {
        // Cropping comes first because the rectangle is given in the coordinates of the unturned
        // picture.
        if (geometry.crop) {
            raster = cropped(raster, *geometry.crop);
        }
        if (geometry.rotation != Rotation::none) {
            raster = rotated(raster, geometry.rotation);
        }
        if (geometry.flip != Flip::none) {
            raster = flipped(raster, geometry.flip);
        }
        if (geometry.size) {
            const ScaledPlacement place =
                placeScaled(raster.width, raster.height, *geometry.size, geometry.resize);
            raster = scaled(raster, place, geometry.filter, padding);
        }
    } catch (const std::bad_alloc &) {
        return fail(error, geometryError(GeometryFailure::outOfMemory));
    }
    return true;
}

// floor(a b / c + 1/2), halves up, for sides and box sides that keep 2 a b
// within 64 bits.
std::uint64_t roundedRatio(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    // For example 5 * 3 / 2 = 7.5 becomes 32 / 4 = 8.
    return (2 * a * b + c) / (2 * c);
}

} // namespace

// A 400 x 200 picture in a 100 x 100 box: fit scales it to 100 x 50 at (0, 25), fill to 200 x 100
// at (-50, 0). checkGeometry and transformed both call this with the same sides, so the placement
// checked is the one used.
ScaledPlacement placeScaled(int width, int height, BoxSize box, ResizeMode resize) {
    const std::uint64_t w = static_cast<std::uint64_t>(width);
    const std::uint64_t h = static_cast<std::uint64_t>(height);
    const std::uint64_t boxWidth = static_cast<std::uint64_t>(box.width);
    const std::uint64_t boxHeight = static_cast<std::uint64_t>(box.height);
    ScaledPlacement place{box.width, box.height, boxWidth, boxHeight, 0, 0};
    if (resize == ResizeMode::stretch) {
        return place;
    }
    // W / w against H / h, as W h against H w.
    const bool byWidth =
        resize == ResizeMode::fit ? boxWidth * h <= boxHeight * w : boxWidth * h >= boxHeight * w;
    if (byWidth) {
        // Very flat pictures would otherwise vanish: 1000 x 1 fitted into 100 x 100 rounds to a
        // height of 0, which is raised to 1.
        place.scaledHeight = std::max<std::uint64_t>(1, roundedRatio(h, boxWidth, w));
    } else {
        place.scaledWidth = std::max<std::uint64_t>(1, roundedRatio(w, boxHeight, h));
    }
    // Signed, as fill can make the scaled picture larger than the box. A box 100 wide under a
    // picture scaled to 205 leaves -105, so x is -52.
    const std::int64_t roomX =
        static_cast<std::int64_t>(boxWidth) - static_cast<std::int64_t>(place.scaledWidth);
    const std::int64_t roomY =
        static_cast<std::int64_t>(boxHeight) - static_cast<std::int64_t>(place.scaledHeight);
    // Half the room left, or minus half the excess cut, each rounded down.
    place.x = roomX >= 0 ? roomX / 2 : -(-roomX / 2);
    place.y = roomY >= 0 ? roomY / 2 : -(-roomY / 2);
    return place;
}

// The pixels are moved out before the check, so a picture passed here has given them up even when
// the call fails; result is then left untouched.
bool applyGeometry(RgbPicture &&picture, const PictureGeometry &geometry, RgbColour background,
                   RgbPicture *result, GeometryError *error) {
    // The padding list is allocated outside transformed's own try block, so this one is needed as
    // well.
    try {
        Raster raster{picture.width, picture.height, 3, std::move(picture.pixels)};
        if (!transformed(raster, geometry, {background.red, background.green, background.blue},
                         error)) {
            return false;
        }
        *result = {raster.width, raster.height, std::move(raster.values)};
    } catch (const std::bad_alloc &) {
        return fail(error, geometryError(GeometryFailure::outOfMemory));
    }
    return true;
}

// The same path with one channel, so a mask stays aligned with colours given the same geometry.
bool applyGeometry(AlphaPicture &&picture, const PictureGeometry &geometry, AlphaPicture *result,
                   GeometryError *error) {
    try {
        Raster raster{picture.width, picture.height, 1, std::move(picture.alpha)};
        if (!transformed(raster, geometry, {0}, error)) {
            return false;
        }
        *result = {raster.width, raster.height, std::move(raster.values)};
    } catch (const std::bad_alloc &) {
        return fail(error, geometryError(GeometryFailure::outOfMemory));
    }
    return true;
}

bool applyGeometry(const RgbPicture &picture, const PictureGeometry &geometry, RgbColour background,
                   RgbPicture *result, GeometryError *error) {
    try {
        // The copy is made inside the try because it may itself run out of memory. Being a
        // temporary, it selects the overload that takes the pixels, and the caller's picture is
        // unchanged.
        return applyGeometry(RgbPicture(picture), geometry, background, result, error);
    } catch (const std::bad_alloc &) {
        return fail(error, geometryError(GeometryFailure::outOfMemory));
    }
}

bool applyGeometry(const AlphaPicture &picture, const PictureGeometry &geometry,
                   AlphaPicture *result, GeometryError *error) {
    try {
        // Copies and hands over as for colours, leaving the caller's alpha unchanged.
        return applyGeometry(AlphaPicture(picture), geometry, result, error);
    } catch (const std::bad_alloc &) {
        return fail(error, geometryError(GeometryFailure::outOfMemory));
    }
}
