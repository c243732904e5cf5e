/*
 * Lays out a C header that declares tables: an include guard made from the header's own file name,
 * an extern "C" block for C++, and inside it a comment and an extern array for each table.
 * beginHeader opens the guard and the block that endHeader closes, so the two go as a pair around
 * the declarations. A failed write is not reported here: the sink remembers it until its finish().
 */
#include "console/Declarations.h"

#include "console/Files.h"
#include "conversion/CodeValue.h"
#include "conversion/TableLayout.h"

namespace {

// A comment shows the start of a long text: enough to know the table by.
constexpr std::size_t kShownCharacters = 64;

} // namespace

// "font-16.h" gives FONT_16_H, and "16x16.h" gives HEADER_16X16_H.
std::string includeGuardOf(std::string_view headerPath) {
    std::string guard;
    for (const char c : files::fileNameOf(headerPath)) {
        if (c >= 'a' && c <= 'z') {
            guard.push_back(static_cast<char>(c - 'a' + 'A'));
        } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            guard.push_back(c);
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // One underscore a character, not a byte.
            guard.push_back('_');
        }
    }
    // A macro starts with a letter; a leading underscore would be reserved.
    if (guard.empty() || !(guard.front() >= 'A' && guard.front() <= 'Z')) {
        guard.insert(0, "HEADER_");
    }
    return guard;
}

void beginHeader(EncodedTableSink &sink, std::string_view headerPath, std::string_view comment) {
    const std::string guard = includeGuardOf(headerPath);
    // The comment goes out as one // line, so it must hold no line break.
    sink.ascii("// " + std::string(comment) + "\r\n");
    sink.ascii("#ifndef " + guard + "\r\n#define " + guard + "\r\n\r\n");
    sink.ascii("#ifdef __cplusplus\r\nextern \"C\" {\r\n#endif\r\n");
}

void endHeader(EncodedTableSink &sink) {
    sink.ascii("\r\n#ifdef __cplusplus\r\n}\r\n#endif\r\n\r\n#endif\r\n");
}

void writeDeclarations(EncodedTableSink &sink, std::string_view headerPath, std::string_view prefix,
                       TableEntries entries, const std::vector<DeclaredTable> &tables) {
    using table_layout::kLineBreak;
    beginHeader(sink, headerPath,
                "The tables written by quelmar-table, for the files that use them.");
    const std::string type = entries == TableEntries::Bytes ? "unsigned char " : "unsigned short ";
    const std::string words = prefix.empty() ? std::string() : std::string(prefix) + " ";
    for (const DeclaredTable &table : tables) {
        sink.ascii(kLineBreak);
        const std::u16string_view shown = table.text.substr(0, kShownCharacters);
        sink.ascii("// ");
        sink.characters(shown);
        // A text of 64 units is shown whole, one of 65 as its first 64 and dots. Only a whole text
        // can end the line with its own last character, and a backslash there would draw the
        // extern line below into the comment.
        if (shown.size() < table.text.size()) {
            sink.ascii("...");
        } else if (!shown.empty() &&
                   table_layout::joinsNextLine(shown, CodeOf(shown, shown.size()))) {
            sink.characters(table_layout::kSpliceGuard);
        }
        sink.ascii(kLineBreak);
        // With the prefix "const" and 32 byte entries this reads extern const unsigned char
        // NAME[32]; the size lets a file that includes the header use sizeof on the table.
        sink.ascii("extern " + words + type + std::string(table.name) + "[" +
                   std::to_string(table.elements) + "];");
        sink.ascii(kLineBreak);
    }
    endHeader(sink);
}
