#pragma once

#include "images/PictureError.h"
#include "images/PictureReading.h"

#include <string_view>

// Every frame of a GIF, its structure read by giflib, its LZW data by the
// reader itself, and composed as a browser shows it:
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
// A frame is clipped before its pixels are decoded: its whole LZW data is
// read, so that damage anywhere in it is found, but a code whose pixels all
// fall off the screen costs what reading the code costs, not its pixels.
// A code that names no entry of the table yet (nor the next one) is damage.
// The screen, and each frame's rectangle, are held to maxPixels before a
// frame is decoded; the frames kept together to maxFramePixels. A file that
// stops inside a frame is truncated; one that stops after a whole frame,
// where only the one-byte trailer is missing, is read, as browsers read it,
// and trailerMissing says so. Each kept frame goes to the sink as soon as it
// is composed (the canvas, with no picture to let go); summary takes the
// rest, its frames left empty.
bool readGifFrames(std::string_view bytes, const ReadingOptions &options, const FrameSink &sink,
                   DecodedPicture *summary, PictureError *error);
