#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The C names and words the C files are written with.
namespace c_names {

// [A-Za-z_][A-Za-z0-9_]*.
bool isIdentifier(std::string_view name);

// A keyword of C (C23 included) or C++ (C++20): no array may be called so,
// as the table must compile in either.
bool isKeyword(std::string_view name);

// An identifier the C library's standard headers declare (a function, a
// macro, a type or an object: signal, NULL, size_t, errno), with the
// header that declares it.
struct LibraryName {
    std::string_view name;
    std::string_view header;
};

// Every such name, sorted: what gcc's and glibc's C11 headers declare with
// -std=c11, as tools/generate_c_library_names.sh takes them, with index
// and rindex, beyond the names that begin with an underscore.
std::span<const LibraryName> libraryNames();

// The header that declares name, when the C library declares it.
std::optional<std::string_view> libraryHeaderOf(std::string_view name);

// A word that names a type: before the table's own type it would make
// another type ("int unsigned short"), or none.
bool isTypeWord(std::string_view word);

// The rules for the names and words a C file is written with, each giving
// the reason a name or a word is wrong, or nothing when it is right.
//
// Every name a C file declares (an array, a count, a type) follows one rule,
// said of what it names ("a table", "an array", "a type"):
// - a C identifier that is no keyword of C or C++, which the file must
//   compile in;
std::string identifierName(const std::string &name, std::string_view what);
// - not main, which gcc -Wall turns into an error (-Wmain) and C++ refuses;
//   no name that begins with an underscore, which C keeps for its compiler
//   and library at file scope; no name the C library's headers declare,
//   which a file that includes one of them, or links with the library,
//   cannot also define; and not the include guard of the header that
//   declares it, which the header defines to nothing. header may be empty.
std::string declaredName(const std::string &name, const std::string &header, std::string_view what);
// Both, for each of the names in turn: the first refusal.
std::string declaredNames(const std::vector<std::string> &names, const std::string &header,
                          std::string_view what);
// C identifiers separated by single spaces, none of them a type and none a
// keyword but const, volatile and static.
std::string prefix(const std::string &words);
// A header for a C file to include: a name the file writes in quotes, or
// one written in angle brackets, which it keeps; printable ASCII, so that
// it reads the same in both output encodings and never breaks its line.
std::string includeName(const std::string &header);

// A text as the characters of a C name: A-Z, a-z, 0-9 and _ as they
// are, any other character _, one a character and not a byte of its UTF-8
// (boot-logo gives boot_logo, 图标 gives __). It may still be empty or start
// with a digit.
std::string underscored(std::string_view text);

} // namespace c_names
