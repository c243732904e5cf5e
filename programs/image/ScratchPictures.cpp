/*
 * Moves pictures' bytes and masks out of memory into two temporary files and reads them back one
 * frame at a time. keep appends at the end of both files and notes in places where a picture
 * starts; fetch counts whole frames from there. The frames of one picture must therefore follow
 * each other in the files, so its keeps have to be done before the next picture's first.
 */
#include "programs/image/ScratchPictures.h"

#include <algorithm>

namespace {

// Goes to the end first because a fetch may have moved the position, and C wants a seek between
// reading and writing one stream. The flush makes a full disk show here, while the caller can
// still act on it.
bool writeAll(std::FILE *file, const std::vector<std::uint8_t> &bytes) {
    return bytes.empty() || (std::fseek(file, 0, SEEK_END) == 0 &&
                             std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                             std::fflush(file) == 0);
}

// `bytes.size()` bytes from `skip` bytes past `at`, in steps a long can take.
bool readAll(std::FILE *file, const std::fpos_t &at, std::size_t skip,
             std::vector<std::uint8_t> &bytes) {
    if (bytes.empty()) {
        return true;
    }
    if (std::fsetpos(file, &at) != 0) {
        return false;
    }
    // A long has 32 bits on Windows, so a far place is reached in steps of 1 GiB: a skip of 2.5
    // GiB goes as 1, 1 and 0.5.
    constexpr std::size_t kStep = std::size_t{1} << 30;
    for (; skip > 0; skip -= std::min(skip, kStep)) {
        if (std::fseek(file, static_cast<long>(std::min(skip, kStep)), SEEK_CUR) != 0) {
            return false;
        }
    }
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool endOf(std::FILE *file, std::fpos_t &at) {
    return std::fseek(file, 0, SEEK_END) == 0 && std::fgetpos(file, &at) == 0;
}

} // namespace

// tmpfile gives null when it cannot make a file; keep asks for both before it uses either.
ScratchPictures::ScratchPictures() : bytesFile(std::tmpfile()), maskFile(std::tmpfile()) {}

void ScratchPictures::keep(std::size_t i, PictureArray &array) {
    if (places.size() <= i) {
        places.resize(i + 1);
    }
    Place &place = places[i];
    if (!place.inFile) {
        // Its bytes stay in memory if the first of them cannot go.
        Place started;
        // The place is filled in only after both writes went through. On a failure array is left
        // untouched and inFile stays false, so a later keep tries afresh.
        if (!bytesFile || !maskFile || !endOf(bytesFile.get(), started.bytesAt) ||
            !endOf(maskFile.get(), started.maskAt) || !writeAll(bytesFile.get(), array.bytes) ||
            !writeAll(maskFile.get(), array.mask)) {
            return;
        }
        started.inFile = true;
        started.frameBytes = array.frameBytes;
        started.maskFrameBytes = array.maskFrameBytes;
        started.masked = array.masked;
        place = started;
    } else if (!writeAll(bytesFile.get(), array.bytes) || !writeAll(maskFile.get(), array.mask)) {
        // The bytes are dropped below all the same; from here on fetch refuses the whole picture.
        place.broken = true;
    }
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(array.bytes);
    std::vector<std::uint8_t>().swap(array.mask);
}

bool ScratchPictures::fetch(std::size_t i, std::size_t frame, std::vector<std::uint8_t> &bytes,
                            std::vector<std::uint8_t> &mask) {
    if (i >= places.size() || !places[i].inFile || places[i].broken) {
        return false;
    }
    const Place &place = places[i];
    bytes.resize(place.frameBytes);
    mask.resize(place.masked ? place.maskFrameBytes : 0);
    // Frame 2 of a picture with 9600 bytes a frame starts 19200 bytes past bytesAt. Without a mask
    // the second read is of nothing and succeeds at once.
    return readAll(bytesFile.get(), place.bytesAt, frame * place.frameBytes, bytes) &&
           readAll(maskFile.get(), place.maskAt, frame * place.maskFrameBytes, mask);
}
