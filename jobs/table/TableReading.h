#pragma once

#include "conversion/TableFormat.h"
#include "jobs/Diagnostic.h"
#include "jobs/EncodedTableSink.h"
#include "jobs/JobInputs.h"
#include "jobs/TextDecoding.h"

#include <string>
#include <vector>

// quelmar-table reading code tables back from C sources: the window's, its
// own and hand-written ones. unsigned short arrays are read as one code an
// entry, unsigned char arrays (with bytes) as the codes' bytes, lead byte
// first; other arrays are left alone. Codes are decoded through the code
// page 936 table the tables are written with.
struct TableReadingSettings {
    // Files, or "-" for standard input.
    std::vector<std::string> sources;
    // UTF-8 or GBK where no byte order mark says.
    InputEncoding encoding = InputEncoding::detect;
    // Read unsigned char arrays too, as --bytes writes them.
    bool bytes = false;
    // Only the arrays of this name; every one when empty.
    std::string name;
    // The strings file's bytes and line ends.
    OutputEncoding encodingOut = OutputEncoding::utf8;
    LineEnds lineEnds = kSystemLineEnds;
};

struct DecodedTables {
    JobMessages messages;
    // NAME=TEXT a line, for --strings --ascii to turn back into the same
    // codes; empty when anything was an error.
    LaidOutText strings;
};

// The strings file of every table the sources hold. A table whose text no
// strings file can hold as it is, or whose name it cannot take, is left out
// with a note; a code that is no character is an error at its place.
DecodedTables decodeTables(const TableReadingSettings &settings, JobInputs &inputs);

// Every comment of the tables that does not say its codes, as a warning at
// its place: a line comment after codes speaks of the codes on its line
// before it, any other of those that follow it up to the next comment.
// Also warned of: a comment that is not text of the source's encoding, and
// one ending in a byte 0x5C, which joins the next line to it once the file
// is GBK. A code that is no character is an error, as decodeTables says.
JobMessages checkTables(const TableReadingSettings &settings, JobInputs &inputs);
