#pragma once

#include "jobs/image/ImageJob.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

// Each picture's bytes and mask in temporary files from when each frame is
// made until quelmar-image writes its files, so that the run holds one frame
// at a time, not every picture's bytes. A picture may be kept frame by frame,
// each keep adding what was made since the last; its bytes and its mask go
// to two files, so that each stays whole. Where the files cannot be made or
// written from a picture's first frame on, its bytes stay in memory, as
// without a keeper; the system removes the files when they are closed, also
// when the run is killed.
class ScratchPictures : public PictureKeeper {
public:
    ScratchPictures();

    void keep(std::size_t i, PictureArray &array) override;
    bool fetch(std::size_t i, std::size_t frame, std::vector<std::uint8_t> &bytes,
               std::vector<std::uint8_t> &mask) override;

private:
    struct Closer {
        void operator()(std::FILE *open) const { std::fclose(open); }
    };
    // Where array i's bytes and mask start in the files; none where they
    // stayed in memory. Broken where a later frame could not be written.
    struct Place {
        bool inFile = false;
        bool broken = false;
        std::fpos_t bytesAt{};
        std::fpos_t maskAt{};
        std::size_t frameBytes = 0;
        std::size_t maskFrameBytes = 0;
        bool masked = false;
    };

    std::unique_ptr<std::FILE, Closer> bytesFile;
    std::unique_ptr<std::FILE, Closer> maskFile;
    std::vector<Place> places;
};
