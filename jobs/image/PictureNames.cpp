/*
 * Turns a picture's path into a C identifier and lists the identifiers the C file may build on it.
 * The path loses its folders and last extension, is spelt in identifier characters, and is then
 * lengthened until nothing refuses it.
 */
#include "jobs/image/PictureNames.h"

#include "jobs/CNames.h"
#include "jobs/Paths.h"

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

PictureName pictureNameOf(std::string_view path, const std::string &header) {
    // Standard input has no file to name its array after.
    std::string_view file = path == "-" ? std::string_view("image") : paths::fileNameOf(path);
    // A dot at the start is no extension: .hidden stays whole, while a.tar.gz becomes a.tar.
    if (const std::size_t dot = file.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
        file = file.substr(0, dot);
    }
    std::string name = c_names::underscored(file);
    if (name.empty() || !isLetter(name.front())) {
        name.insert(0, "image_");
    }
    const auto refusal = [&header](const std::string &taken) {
        std::string refused = c_names::identifierName(taken, "an array");
        return refused.empty() ? c_names::declaredName(taken, header, "an array") : refused;
    };
    // The first refusal is kept in changed while the loop asks again for each longer name, so the
    // reason told is why the file's own name was dropped, not a later one.
    PictureName picture{.name = name, .changed = refusal(name)};
    // An include guard could end in _IMAGE_H and meet the name once more.
    for (std::string refused = picture.changed; !refused.empty(); refused = refusal(picture.name)) {
        picture.name += "_image";
    }
    return picture;
}

std::vector<std::string> namesDefinedFor(const std::string &name, bool mask) {
    std::vector<std::string> names{name,
                                   name + "_width",
                                   name + "_height",
                                   name + "_bytes",
                                   name + "_frames",
                                   name + "_delays_ms",
                                   name + "_frame_count"};
    if (mask) {
        names.push_back(name + "_mask");
        names.push_back(name + "_mask_bytes");
    }
    return names;
}
