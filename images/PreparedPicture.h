#pragma once

#include "bitmap/PixelGrid.h"
#include "images/Geometry.h"
#include "images/Picture.h"
#include "images/Transparency.h"

// A picture as the pixel formats take it. The alpha is laid over the
// background before anything else sees the pixels, so the geometry works on
// opaque colours and fit's padding is the background; the mask is the
// alpha through the same geometry, padding alpha 0, held to 128. A picture
// without alpha (all 255) gives a mask of ones.
struct PreparedPicture {
    RgbPicture picture;
    PixelGrid mask; // empty unless asked for
};

bool preparePicture(const RgbaPicture &source, const PictureGeometry &geometry,
                    RgbColour background, bool withMask, PreparedPicture *prepared,
                    GeometryError *error);
