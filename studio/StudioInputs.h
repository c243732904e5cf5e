#pragma once

#include "jobs/JobInputs.h"

#include <map>
#include <string>

// A page's inputs: what the window holds (the strings being edited) under
// the file's name, and every other file read from the disk as the console
// program reads it.
class StudioInputs : public JobInputs {
public:
    void put(const std::string &name, std::string bytes) { held[name] = std::move(bytes); }

    std::optional<std::string> readPieces(const std::string &name,
                                          const std::function<void(std::size_t)> &size,
                                          const std::function<bool(std::string_view)> &take,
                                          std::size_t largest = kLargestInput) override;

private:
    std::map<std::string, std::string> held;
};
