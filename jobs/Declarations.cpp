/*
 * Builds the C text around the tables and sends it line by line to an EncodedTableSink: include
 * lines, enum constants, extern declarations and whole headers. writeDeclarations shows the full
 * order: beginHeader opens the include guard and the C linkage block, each table adds a comment
 * and an extern line, and endHeader closes both. Nothing is remembered between calls, so a caller
 * that uses beginHeader itself must finish with endHeader, or the #ifndef and the brace stay open.
 */
#include "jobs/Declarations.h"

#include "conversion/CodeValue.h"
#include "conversion/TableLayout.h"
#include "jobs/CNames.h"
#include "jobs/Paths.h"

namespace {

// A comment shows the start of a long text: enough to know the table by.
constexpr std::size_t kShownCharacters = 64;

// An empty string in the list gives a blank line.
void putLines(EncodedTableSink &sink, const std::vector<std::string> &lines) {
    for (const std::string &line : lines) {
        sink.ascii(line);
        sink.lineBreak();
    }
}

} // namespace

std::string includeGuardOf(std::string_view headerPath) {
    std::string guard = c_names::underscored(paths::fileNameOf(headerPath));
    // The range is compared directly, so the guard does not depend on the locale.
    for (char &c : guard) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // A macro starts with a letter; a leading underscore would be reserved.
    if (guard.empty() || !(guard.front() >= 'A' && guard.front() <= 'Z')) {
        // A name that now starts with a digit is caught too: 7SEG_H becomes HEADER_7SEG_H.
        guard.insert(0, "HEADER_");
    }
    return guard;
}

std::string wordsBefore(std::string_view prefix) {
    return prefix.empty() ? std::string() : std::string(prefix) + " ";
}

void putConstants(EncodedTableSink &sink, const std::vector<NamedConstant> &constants) {
    std::string line = "enum {";
    // The comma goes before each constant but the first, so none trails the last, which C89 would
    // reject.
    for (std::size_t i = 0; i < constants.size(); ++i) {
        line +=
            (i == 0 ? " " : ", ") + constants[i].name + " = " + std::to_string(constants[i].value);
    }
    sink.ascii(line + " };");
    sink.lineBreak();
}

void putExternArray(EncodedTableSink &sink, std::string_view prefix, std::string_view type,
                    std::string_view name, const std::vector<std::size_t> &dimensions) {
    std::string line =
        "extern " + wordsBefore(prefix) + std::string(type) + " " + std::string(name);
    // Outermost dimension first: {64, 16} gives [64][16].
    for (const std::size_t dimension : dimensions) {
        line += '[';
        line += std::to_string(dimension);
        line += ']';
    }
    sink.ascii(line + ";");
    sink.lineBreak();
}

void putIncludes(EncodedTableSink &sink, const std::vector<std::string> &includes) {
    for (const std::string &header : includes) {
        sink.ascii(header.starts_with('<') ? "#include " + header : "#include \"" + header + "\"");
        sink.lineBreak();
    }
}

std::string headerIncludeOf(const CFileSettings &settings) {
    if (settings.header.empty()) {
        // putCFileIncludes takes an empty name to mean that there is no header.
        return {};
    }
    return settings.headerInclude.empty() ? std::string(paths::fileNameOf(settings.header))
                                          : settings.headerInclude;
}

void putCFileIncludes(EncodedTableSink &sink, std::string_view ownHeader,
                      const std::vector<std::string> &includes) {
    if (ownHeader.empty()) {
        putIncludes(sink, includes);
        return;
    }
    putIncludes(sink, {std::string(ownHeader)});
}

void beginHeader(EncodedTableSink &sink, std::string_view headerPath, std::string_view comment,
                 const std::vector<std::string> &includes) {
    const std::string guard = includeGuardOf(headerPath);
    putLines(sink, {"// " + std::string(comment), "#ifndef " + guard, "#define " + guard, ""});
    // The includes stand before the extern "C" block, so that what they declare keeps its own
    // linkage.
    if (!includes.empty()) {
        putIncludes(sink, includes);
        sink.lineBreak();
    }
    putLines(sink, {"#ifdef __cplusplus", "extern \"C\" {", "#endif"});
}

void endHeader(EncodedTableSink &sink) {
    // Closes in reverse order what beginHeader opened: the brace, for C++ alone, then the guard.
    putLines(sink, {"", "#ifdef __cplusplus", "}", "#endif", "", "#endif"});
}

void writeDeclarations(EncodedTableSink &sink, std::string_view headerPath, std::string_view prefix,
                       TableEntries entries, const std::vector<DeclaredTable> &tables,
                       const std::vector<std::string> &includes) {
    beginHeader(sink, headerPath,
                "The tables written by quelmar-table, for the files that use them.", includes);
    const std::string_view type =
        entries == TableEntries::bytes ? "unsigned char" : "unsigned short";
    for (const DeclaredTable &table : tables) {
        sink.lineBreak();
        const std::u16string_view shown = table.text.substr(0, kShownCharacters);
        sink.ascii("// ");
        sink.characters(shown);
        // A text of 70 units shows 64 and the dots; one of exactly 64 is whole and gets none. The
        // dots also keep a cut text from ending in a backslash.
        if (shown.size() < table.text.size()) {
            sink.ascii("...");
        } else if (!shown.empty() &&
                   table_layout::joinsNextLine(shown, CodeOf(shown, shown.size()))) {
            // Without this, a comment ending in a backslash would swallow the extern line below
            // it, and the table would go undeclared.
            sink.characters(table_layout::kSpliceGuard);
        }
        sink.lineBreak();
        putExternArray(sink, prefix, type, table.name, {table.elements});
    }
    endHeader(sink);
}
