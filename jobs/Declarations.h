#pragma once

#include "conversion/TableFormat.h"
#include "jobs/EncodedTableSink.h"
#include "jobs/JobSettings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One table as another source file sees it.
struct DeclaredTable {
    std::string_view name;
    // Elements, the final 0 included, so that sizeof gives the table's size.
    std::size_t elements;
    // Screened characters, for the comment above it.
    std::u16string_view text;
};

// The include guard of a header: its file name in capitals, every other
// character an underscore (lcd_strings.h gives LCD_STRINGS_H).
std::string includeGuardOf(std::string_view headerPath);

// The words of a prefix as they stand before a type: "const " or nothing.
std::string wordsBefore(std::string_view prefix);

// A constant of an enum, as a header or a C file gives the size of what
// it declares.
struct NamedConstant {
    std::string name;
    std::size_t value;
};

// "enum { logo_width = 128, logo_height = 64 };" and its line break.
void putConstants(EncodedTableSink &sink, const std::vector<NamedConstant> &constants);

// "extern PREFIX TYPE NAME[D1][D2];" and its line break.
void putExternArray(EncodedTableSink &sink, std::string_view prefix, std::string_view type,
                    std::string_view name, const std::vector<std::size_t> &dimensions);

// "#include "config.h"" for each header of --include, in the order given,
// or "#include <avr/pgmspace.h>" for one given in angle brackets.
void putIncludes(EncodedTableSink &sink, const std::vector<std::string> &includes);

// The header's name in its C file's #include: the path from the C file's
// folder, or the header's file name where none was given.
std::string headerIncludeOf(const CFileSettings &settings);

// What a C file includes after its head comment: its own header, which
// declares what the file defines, so that the compiler checks both agree,
// and brings the headers of --include once; without one, those headers.
void putCFileIncludes(EncodedTableSink &sink, std::string_view ownHeader,
                      const std::vector<std::string> &includes);

// A header's opening (a comment on what it declares, the include guard, the
// headers of --include, which its declarations may need as the C file does,
// C linkage for C++) and its closing; lines end in CR LF.
void beginHeader(EncodedTableSink &sink, std::string_view headerPath, std::string_view comment,
                 const std::vector<std::string> &includes = {});
void endHeader(EncodedTableSink &sink);

// A header declaring each table extern, with the words of the prefix, for
// C and C++ alike; lines end in CR LF, as the tables' do.
void writeDeclarations(EncodedTableSink &sink, std::string_view headerPath, std::string_view prefix,
                       TableEntries entries, const std::vector<DeclaredTable> &tables,
                       const std::vector<std::string> &includes = {});
