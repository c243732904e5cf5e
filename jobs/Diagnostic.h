#pragma once

#include "jobs/Wording.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

enum class Severity { error, warning, note };

// One message about the input, at a 1-based line and column (columns count
// code points); line 0 means the message is about the whole file.
struct Diagnostic {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
    Severity severity = Severity::error;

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

// How a message about a whole file begins: after the program's name, as the
// programs speak of the text they read ("quelmar-font: lcd.txt: there is
// nothing to draw"), or as gcc speaks of a file ("logo.png: error: ...").
enum class WholeFileForm { afterProgram, gcc };

// A message of a job, as data until a front end says it: a diagnostic about
// a file, or about the run as a whole where the file is empty.
struct JobMessage {
    std::string file;
    Diagnostic diagnostic;
    WholeFileForm form = WholeFileForm::afterProgram;

    bool operator==(const JobMessage &) const = default;
};

// What a job said, in the order it said it; any error means the job failed.
class JobMessages {
public:
    const std::vector<JobMessage> &all() const { return messages; }
    bool failed() const {
        return std::any_of(messages.begin(), messages.end(), [](const JobMessage &message) {
            return message.diagnostic.severity == Severity::error;
        });
    }

    void add(JobMessage message) { messages.push_back(std::move(message)); }
    // About the run: "PROGRAM: words", "PROGRAM: note: words".
    void fail(std::string words) { add({{}, {0, 0, std::move(words)}}); }
    void note(std::string words) { add({{}, {0, 0, std::move(words), Severity::note}}); }
    // About a whole file, in the given form.
    void failOf(std::string file, std::string words,
                WholeFileForm form = WholeFileForm::afterProgram) {
        add({std::move(file), {0, 0, std::move(words)}, form});
    }
    // Each kept diagnostic of the file, then how many more there were.
    void addAll(const std::string &file, const DiagnosticList &diagnostics) {
        for (const Diagnostic &diagnostic : diagnostics.first()) {
            add({file, diagnostic});
        }
        if (const std::size_t unshown = diagnostics.total() - diagnostics.first().size();
            unshown > 0) {
            failOf(file, wording::counted(unshown, "more error") + " not shown");
        }
    }
    void addAll(const std::string &file, const std::vector<Diagnostic> &diagnostics) {
        for (const Diagnostic &diagnostic : diagnostics) {
            add({file, diagnostic});
        }
    }
    void addAll(const JobMessages &other) {
        messages.insert(messages.end(), other.messages.begin(), other.messages.end());
    }
    // Every warning made an error that names the option that made it so,
    // as gcc's -Werror does ("... [--werror]"); whether there was any.
    bool warningsAsErrors(const std::string &option) {
        bool any = false;
        for (JobMessage &message : messages) {
            if (message.diagnostic.severity == Severity::warning) {
                message.diagnostic.severity = Severity::error;
                message.diagnostic.message += wording::joined({" [", option, "]"});
                any = true;
            }
        }
        return any;
    }

private:
    std::vector<JobMessage> messages;
};
