#pragma once

#include "images/Picture.h"
#include "images/PictureError.h"

#include <cstdint>
#include <string_view>

// PNG, JPEG and BMP: the size read from the header and held to maxPixels,
// the structure walked for a file that ends early, then stb_image decodes.
// format is the one pictureFormatOf gave.
bool readStbPicture(std::string_view bytes, PictureFormat format, std::uint64_t maxPixels,
                    RgbaPicture *picture, PictureError *error);
