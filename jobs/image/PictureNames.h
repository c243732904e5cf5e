#pragma once

#include <string>
#include <string_view>
#include <vector>

// The array name a picture's file gives, by the rules the manual states:
// - the file's name without the folders and its last extension
//   (boot-logo.png gives boot-logo; .hidden keeps its whole name), and
//   image for standard input ("-");
// - every character but A-Z, a-z, 0-9 and _ becomes _, one a character
//   (boot-logo gives boot_logo, 图标 gives __);
// - a name that does not start with a letter gets image_ in front (3d gives
//   image_3d, __ gives image___);
// - a name no C file may declare gets _image after it (int gives int_image,
//   signal gives signal_image): a C or C++ keyword, main, a name the C
//   library's headers declare, or header's include guard.
struct PictureName {
    std::string name;
    // Why the file's own name was not taken, for the C file's head; empty
    // when it was.
    std::string changed;
};
PictureName pictureNameOf(std::string_view path, const std::string &header);

// Every name the C file may define for a picture, still or animated: NAME
// and its constants and arrays, so that two pictures' names cannot meet in
// one file whatever their files hold.
std::vector<std::string> namesDefinedFor(const std::string &name, bool mask);
