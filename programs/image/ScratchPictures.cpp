#include "programs/image/ScratchPictures.h"

namespace {

bool writeAll(std::FILE *file, const std::vector<std::uint8_t> &bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool readAll(std::FILE *file, std::vector<std::uint8_t> &bytes) {
    return bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

} // namespace

ScratchPictures::ScratchPictures() : file(std::tmpfile()) {}

void ScratchPictures::keep(std::size_t i, PictureArray &array) {
    if (places.size() <= i) {
        places.resize(i + 1);
    }
    Place place;
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0 ||
        std::fgetpos(file.get(), &place.at) != 0 || !writeAll(file.get(), array.bytes) ||
        !writeAll(file.get(), array.mask) || std::fflush(file.get()) != 0) {
        return;
    }
    place.inFile = true;
    places[i] = place;
    std::vector<std::uint8_t>().swap(array.bytes);
    std::vector<std::uint8_t>().swap(array.mask);
}

bool ScratchPictures::fetch(std::size_t i, PictureArray &array) {
    if (i >= places.size() || !places[i].inFile) {
        return true; // its bytes stayed in the array
    }
    array.bytes.resize(array.frameBytes * array.frameCount);
    array.mask.resize(array.masked ? array.maskFrameBytes * array.frameCount : 0);
    return std::fsetpos(file.get(), &places[i].at) == 0 && readAll(file.get(), array.bytes) &&
           readAll(file.get(), array.mask);
}
