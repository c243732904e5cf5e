/*
 * Runs the colours and, if asked, the alpha through the geometry in separate passes, and hands
 * over the result only when both succeed. Running out of memory in either is reported as a
 * GeometryError instead of an exception.
 */
#include "images/PreparedPicture.h"

#include "images/AlphaPicture.h"

#include <new>
#include <utility>

bool preparePicture(const RgbaPicture &source, const PictureGeometry &geometry,
                    RgbColour background, bool withMask, PreparedPicture *prepared,
                    GeometryError *error) {
    try {
        PreparedPicture result;
        if (!applyGeometry(compositeOver(source, background), geometry, background, &result.picture,
                           error)) {
            return false;
        }
        if (withMask) {
            AlphaPicture alpha;
            // Taken from the source, since the composited picture has no alpha left.
            if (!applyGeometry(alphaOf(source), geometry, &alpha, error)) {
                return false;
            }
            result.mask = maskOf(alpha);
        }
        *prepared = std::move(result);
    } catch (const std::bad_alloc &) {
        if (error != nullptr) {
            *error = geometryError(GeometryFailure::outOfMemory);
        }
        return false;
    }
    return true;
}
