#pragma once

#include "jobs/image/ImageJob.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

// Each picture's bytes and mask in a temporary file from when the picture is
// made until quelmar-image writes its files, so that the run holds one
// picture at a time, not every picture's bytes. Where the file cannot be made
// or written, the bytes stay in memory, as without a keeper; the system
// removes the file when it is closed, also when the run is killed.
class ScratchPictures : public PictureKeeper {
public:
    ScratchPictures();

    void keep(std::size_t i, PictureArray &array) override;
    bool fetch(std::size_t i, PictureArray &array) override;

private:
    struct Closer {
        void operator()(std::FILE *open) const { std::fclose(open); }
    };
    // Where array i's bytes start in the file; none where they stayed.
    struct Place {
        bool inFile = false;
        std::fpos_t at{};
    };

    std::unique_ptr<std::FILE, Closer> file;
    std::vector<Place> places;
};
