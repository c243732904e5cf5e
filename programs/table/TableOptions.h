#pragma once

#include "jobs/table/TableJob.h"

#include <string>
#include <vector>

namespace CLI {
class App;
} // namespace CLI

// quelmar-table's options, parsed once into the job's settings, and the file
// the run writes.
struct TableOptions {
    TableSettings settings;
    std::string output;
    // The text, or with --decode and --check the C sources.
    std::vector<std::string> files;
    bool decode = false;
    bool check = false;
    // Whether -n picks the tables read back.
    bool named = false;
};

void setUpTableOptions(CLI::App &app, TableOptions &options);
