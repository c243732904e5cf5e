#pragma once

#include "images/PictureError.h"
#include "images/PictureReading.h"

#include <string_view>

// Every frame of a GIF, read by giflib and composed as a browser shows it:
// - the canvas is the logical screen, and starts transparent;
// - a frame is drawn over the canvas as it stands: its rectangle clipped to
//   the canvas, its rows de-interlaced, its colours from its own table or
//   else the global one; its transparent index, and an index past the end
//   of the table, leave what is below;
// - the canvas is then the frame as shown;
// - after it is shown, disposal 2 clears its rectangle to transparent, 3
//   puts back what the rectangle held before the frame was drawn, and any
//   other keeps it;
// - a frame's delay, disposal and transparent index come from the graphic
//   control block before it, if any (otherwise 0, keep and none).
// The screen, and each frame's rectangle, are held to maxPixels before a
// frame is decoded; the frames kept together to maxFramePixels. A file that
// stops inside a frame is truncated; one that stops after a whole frame,
// where only the one-byte trailer is missing, is read, as browsers read it,
// and trailerMissing says so.
bool readGifPicture(std::string_view bytes, const ReadingOptions &options, DecodedPicture *picture,
                    PictureError *error);
