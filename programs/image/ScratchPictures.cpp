#include "programs/image/ScratchPictures.h"

namespace {

bool writeAll(std::FILE *file, const std::vector<std::uint8_t> &bytes) {
    return bytes.empty() || (std::fseek(file, 0, SEEK_END) == 0 &&
                             std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                             std::fflush(file) == 0);
}

bool readAll(std::FILE *file, const std::fpos_t &at, std::vector<std::uint8_t> &bytes) {
    return bytes.empty() || (std::fsetpos(file, &at) == 0 &&
                             std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size());
}

bool endOf(std::FILE *file, std::fpos_t &at) {
    return std::fseek(file, 0, SEEK_END) == 0 && std::fgetpos(file, &at) == 0;
}

} // namespace

ScratchPictures::ScratchPictures() : bytesFile(std::tmpfile()), maskFile(std::tmpfile()) {}

void ScratchPictures::keep(std::size_t i, PictureArray &array) {
    if (places.size() <= i) {
        places.resize(i + 1);
    }
    Place &place = places[i];
    if (!place.inFile) {
        // Its bytes stay in memory if the first of them cannot go.
        Place started;
        if (!bytesFile || !maskFile || !endOf(bytesFile.get(), started.bytesAt) ||
            !endOf(maskFile.get(), started.maskAt) || !writeAll(bytesFile.get(), array.bytes) ||
            !writeAll(maskFile.get(), array.mask)) {
            return;
        }
        started.inFile = true;
        place = started;
    } else if (!writeAll(bytesFile.get(), array.bytes) || !writeAll(maskFile.get(), array.mask)) {
        place.broken = true;
    }
    std::vector<std::uint8_t>().swap(array.bytes);
    std::vector<std::uint8_t>().swap(array.mask);
}

bool ScratchPictures::fetch(std::size_t i, PictureArray &array) {
    if (i >= places.size() || !places[i].inFile) {
        return true; // its bytes stayed in the array
    }
    if (places[i].broken) {
        return false;
    }
    const std::size_t frames = array.frameBytes * array.frameCount;
    array.bytes.resize(frames);
    array.mask.resize(array.masked ? frames : 0);
    return readAll(bytesFile.get(), places[i].bytesAt, array.bytes) &&
           readAll(maskFile.get(), places[i].maskAt, array.mask);
}
