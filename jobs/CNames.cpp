/*
 * Judges the names and words that go into a generated C file and turns a text into a candidate
 * name. A refusal comes back as a sentence for the user, and an empty string means accepted. The
 * character tests and word tables answer yes or no, and the functions that return text build the
 * messages from them. declaredNames asks identifierName before declaredName for each name, so the
 * second check sees a well-formed identifier. Nothing is kept between calls, and the tables are
 * constant.
 */
#include "jobs/CNames.h"

#include "jobs/Declarations.h"
#include "jobs/Wording.h"

#include <algorithm>
#include <iterator>

namespace c_names {

namespace {

// The keywords of C23 (ISO/IEC 9899:2024, 6.4.1, with the _FloatN of its
// annex H) and C++20 (ISO/IEC 14882:2020, [lex.key], and the alternative
// tokens of [lex.digraph]).
constexpr std::string_view kKeywords[] = {
    "_Alignas",
    "_Alignof",
    "_Atomic",
    "_BitInt",
    "_Bool",
    "_Complex",
    "_Decimal128",
    "_Decimal32",
    "_Decimal64",
    "_Float128",
    "_Float32",
    "_Float64",
    "_Generic",
    "_Imaginary",
    "_Noreturn",
    "_Static_assert",
    "_Thread_local",
    "alignas",
    "alignof",
    "and",
    "and_eq",
    "asm",
    "auto",
    "bitand",
    "bitor",
    "bool",
    "break",
    "case",
    "catch",
    "char",
    "char16_t",
    "char32_t",
    "char8_t",
    "class",
    "co_await",
    "co_return",
    "co_yield",
    "compl",
    "concept",
    "const",
    "const_cast",
    "consteval",
    "constexpr",
    "constinit",
    "continue",
    "decltype",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "export",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "mutable",
    "namespace",
    "new",
    "noexcept",
    "not",
    "not_eq",
    "nullptr",
    "operator",
    "or",
    "or_eq",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "requires",
    "restrict",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "thread_local",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "typeof",
    "typeof_unqual",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "wchar_t",
    "while",
    "xor",
    "xor_eq",
};

// libraryHeaderOf searches this by halves, so the included entries must stand in ascending byte
// order of their names; one out of place can hide names that are in the table.
constexpr LibraryName kLibraryNames[] = {
#include "jobs/CLibraryNames.inc"
};

// The keywords that may stand before an array's type and still define it.
constexpr std::string_view kPrefixKeywords[] = {"const", "volatile", "static"};

// prefix asks for these before it looks at keywords, so that "unsigned" gets the message about
// types and not the general one about keywords.
constexpr std::string_view kTypeWords[] = {
    "int",   "char",   "short", "long",  "signed", "unsigned",
    "float", "double", "void",  "_Bool", "bool",
};

// Compared by hand because isalpha depends on the locale and is undefined for a negative char,
// which a byte from 0x80 up is where char is signed.
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameCharacter(char c) {
    return isLetter(c) || (c >= '0' && c <= '9');
}

// The top two bits are 10 in such a byte: 0x9B & 0xC0 is 0x80, while the lead byte 0xE5 gives
// 0xC0.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

bool isIdentifier(std::string_view name) {
    // The test for an empty name must come first, since front() on an empty view is undefined.
    return !name.empty() && isLetter(name.front()) &&
           std::all_of(name.begin(), name.end(), isNameCharacter);
}

bool isKeyword(std::string_view name) {
    return std::ranges::find(kKeywords, name) != std::end(kKeywords);
}

std::span<const LibraryName> libraryNames() {
    return kLibraryNames;
}

std::optional<std::string_view> libraryHeaderOf(std::string_view name) {
    const auto found = std::ranges::lower_bound(kLibraryNames, name, {}, &LibraryName::name);
    // The search gives the first entry not less than name, which for an absent name is a neighbour
    // or the end; the end is tested first, as it cannot be read.
    if (found == std::end(kLibraryNames) || found->name != name) {
        return std::nullopt;
    }
    return found->header;
}

bool isTypeWord(std::string_view word) {
    return std::ranges::find(kTypeWords, word) != std::end(kTypeWords);
}

std::string identifierName(const std::string &name, std::string_view what) {
    if (!isIdentifier(name)) {
        return "'" + name + "' is not a C identifier";
    }
    if (isKeyword(name)) {
        return wording::joined({"'", name, "' is a C or C++ keyword, not a name for ", what});
    }
    return {};
}

std::string declaredName(const std::string &name, const std::string &header,
                         std::string_view what) {
    if (name == "main") {
        return "'main' is the name of the C program's main function, not a name for " +
               std::string(what);
    }
    // Asked before the library table, which leaves out the names that begin with an underscore and
    // so could not refuse them.
    if (name.starts_with('_')) {
        return wording::joined({"'", name,
                                "' begins with an underscore, which C keeps for its compiler and "
                                "library at file scope: it is not a name for ",
                                what});
    }
    if (const std::optional<std::string_view> library = libraryHeaderOf(name)) {
        return wording::joined({"'", name, "' is declared by the C library's <", *library,
                                ">, which a file that includes it or links with the library "
                                "cannot also define: it is not a name for ",
                                what});
    }
    // An empty header means that no include guard can clash, so the comparison is left out.
    if (!header.empty() && name == includeGuardOf(header)) {
        return "'" + name + "' is the include guard of " + header + ", not a name for " +
               std::string(what);
    }
    return {};
}

std::string declaredNames(const std::vector<std::string> &names, const std::string &header,
                          std::string_view what) {
    for (const std::string &name : names) {
        // Works name by name and stops at the first refusal, so a fault in the second name is
        // reported only when the first passes both checks.
        if (std::string refused = identifierName(name, what); !refused.empty()) {
            return refused;
        }
        if (std::string refused = declaredName(name, header, what); !refused.empty()) {
            return refused;
        }
    }
    return {};
}

std::string prefix(const std::string &words) {
    for (const std::string_view word : wording::split(words, ' ')) {
        if (!isIdentifier(word)) {
            // An empty word fails the identifier test too, so the message quotes the whole text
            // rather than a word that might show as nothing.
            return "'" + words + "' is not C identifiers separated by single spaces";
        }
        if (isTypeWord(word)) {
            return wording::joined(
                {"'", word, "' names a type: the prefix goes before the table's own type"});
        }
        // const, volatile and static are in kKeywords as well and need this exception: "static
        // const PROGMEM" passes, while "extern" is refused.
        if (isKeyword(word) &&
            std::ranges::find(kPrefixKeywords, word) == std::end(kPrefixKeywords)) {
            return wording::joined({"'", word,
                                    "' is a C or C++ keyword that cannot stand before the arrays' "
                                    "type: the prefix takes const, volatile, static and names "
                                    "such as PROGMEM or __code"});
        }
    }
    return {};
}

std::string includeName(const std::string &header) {
    // Bytes from 0x80 up fail either way: as negative values below the space where char is signed,
    // or above '~' where it is not. An empty name passes here and is refused further down.
    const bool printable =
        std::all_of(header.begin(), header.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (!printable) {
        return wording::joined({"'", wording::shown(header),
                                "' is not printable ASCII: a header's name stays on its "
                                "#include line"});
    }
    if (!header.starts_with('<')) {
        if (header.empty()) {
            return "the header's name is empty";
        }
        // A quote would end the quoted name early on the #include line.
        if (header.find('"') != std::string::npos) {
            return "'" + header +
                   "' holds a quote: give the header's name without quotes, or in angle brackets";
        }
        return {};
    }
    // Past this test the size is at least 2, so size() - 2 cannot wrap; "<>" leaves an empty name
    // for the next test.
    if (header.size() < 2 || !header.ends_with('>')) {
        return "'" + header + "' opens an angle bracket that it does not close";
    }
    const std::string_view name = std::string_view(header).substr(1, header.size() - 2);
    if (name.empty()) {
        return "the header's name is empty";
    }
    if (name.find_first_of("<>") != std::string_view::npos) {
        return "'" + header + "' holds an angle bracket inside its brackets";
    }
    return {};
}

std::string underscored(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (const char c : text) {
        if (isNameCharacter(c)) {
            name.push_back(c);
        } else if (!isContinuationByte(c)) {
            // A lead byte writes the underscore for its whole character and the continuation bytes
            // write nothing: é, the bytes C3 A9, gives one.
            name.push_back('_');
        }
    }
    return name;
}

} // namespace c_names
