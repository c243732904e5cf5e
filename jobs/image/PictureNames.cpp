#include "jobs/image/PictureNames.h"

#include "jobs/CNames.h"
#include "jobs/Paths.h"

namespace {

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string pictureNameOf(std::string_view path) {
    std::string_view file = paths::fileNameOf(path);
    if (const std::size_t dot = file.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
        file = file.substr(0, dot);
    }
    std::string name;
    for (const char c : file) {
        if (isNameCharacter(c)) {
            name.push_back(c);
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // One underscore a character, not a byte of its UTF-8.
            name.push_back('_');
        }
    }
    if (name.empty() || !isLetter(name.front())) {
        name.insert(0, "image_");
    }
    if (c_names::isKeyword(name) || name == "main") {
        name += "_image";
    }
    return name;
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
    }
    return names;
}
