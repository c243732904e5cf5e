#pragma once

#include "jobs/JobInputs.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Inputs that count each name's reads on the way to the inputs they wrap:
// what a run read again, and what it never asked for.
class CountingInputs : public JobInputs {
public:
    explicit CountingInputs(JobInputs &wrapped) : inner(wrapped) {}

    std::optional<std::string> readPieces(const std::string &name,
                                          const std::function<void(std::size_t)> &size,
                                          const std::function<bool(std::string_view)> &take,
                                          std::size_t largest = kLargestInput) override {
        ++counts[name];
        return inner.readPieces(name, size, take, largest);
    }

    int readsOf(const std::string &name) const {
        const auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }
    // Every name read, with how often.
    const std::map<std::string, int> &reads() const { return counts; }
    void forget() { counts.clear(); }

private:
    JobInputs &inner;
    std::map<std::string, int> counts;
};
