#pragma once

#include "conversion/TableFormat.h"
#include "jobs/Diagnostic.h"
#include "jobs/EncodedTableSink.h"
#include "jobs/JobInputs.h"
#include "jobs/JobSettings.h"

#include <string>

// quelmar-table's work: the window's code tables of a text, or one table a
// line of a strings file.
struct TableSettings {
    TextInputSettings input;
    CFileSettings cFile = named("table");
    TableEntries entries = TableEntries::codes;
    // Each distinct character once, in ascending order of its code.
    bool unique = false;
};

struct TableResult {
    JobMessages messages;
    // Encoded as the C file's settings say, as they are written; the header
    // only where the settings name one.
    LaidOutText cFile;
    LaidOutText header;
};

// Nothing but the messages when the input cannot be read or is refused.
TableResult makeTables(const TableSettings &settings, JobInputs &inputs);
