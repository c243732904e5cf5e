#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

// One message about the input, at a 1-based line and column (columns count
// code points); line 0 means the message is about the whole file.
struct Diagnostic {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;

    bool operator==(const Diagnostic &) const = default;
};

// The first diagnostics, in the order found, and how many there were in
// all: a file of a million refused characters keeps twenty messages.
class DiagnosticList {
public:
    static constexpr std::size_t kKept = 20;

    bool full() const { return kept.size() == kKept; }
    bool empty() const { return count == 0; }
    std::size_t total() const { return count; }
    const std::vector<Diagnostic> &first() const { return kept; }

    void add(Diagnostic diagnostic) {
        ++count;
        if (!full()) {
            kept.push_back(std::move(diagnostic));
        }
    }
    // Counts one whose message was not worth building.
    void countUnkept() { ++count; }

    // Both lists in line order: the first of the merge are among the first
    // of each.
    void mergeByLine(const DiagnosticList &other) {
        std::vector<Diagnostic> merged;
        std::merge(kept.begin(), kept.end(), other.kept.begin(), other.kept.end(),
                   std::back_inserter(merged),
                   [](const Diagnostic &a, const Diagnostic &b) { return a.line < b.line; });
        merged.resize(std::min(merged.size(), kKept));
        kept = std::move(merged);
        count += other.count;
    }

private:
    std::vector<Diagnostic> kept;
    std::size_t count = 0;
};
