#include "jobs/image/PictureNames.h"

#include "jobs/CNames.h"
#include "jobs/Paths.h"

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string pictureNameOf(std::string_view path) {
    std::string_view file = paths::fileNameOf(path);
    if (const std::size_t dot = file.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
        file = file.substr(0, dot);
    }
    std::string name = c_names::underscored(file);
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
