// Where a command's text goes: standard output or a file (-o), and only once
// the command has succeeded, so that a failure leaves no half-written
// output. The text is held in memory up to a bound and beyond it in a
// temporary file: an anonymous one for standard output, the file's own
// temporary file (foundation/AtomicFile.h) for -o FILE.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "foundation/AtomicFile.h"

namespace orvelcli {

// What the commands that stream their records write into; a benchmark may
// take the text elsewhere.
class TextSink {
public:
    virtual ~TextSink() = default;
    // Takes the text, leaving `text` empty; false once writing has failed.
    virtual bool Take(std::string& text) = 0;
};

// Why a command may not replace `target` with its output, or nothing: it
// is an Orvel log, or a file the command reads (foundation/InputFiles.h),
// by any name or link that leads to it.
std::optional<std::string> OutputTargetProblem(const std::string& target);

class Output : public TextSink {
public:
    // "-" for standard output, else the name of the file to write, which
    // must be a regular file when it exists, and one OutputTargetProblem
    // allows: it is asked again before the file is replaced, since a
    // command that streams reads some of its files as it goes.
    explicit Output(std::string target);
    ~Output() override;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool Take(std::string& text) override;
    // Puts everything in its place: the file replaces the old one whole.
    bool Commit();
    // After a failure: "cannot write NAME: REASON".
    std::string Failure() const;
    bool ToStandardOutput() const { return target_ == "-"; }
    // After a failure: true when the file named could not be made at all
    // (no such folder, no permission, not a regular file), rather than
    // failing while it was written (a full disk).
    bool TargetRefused() const;
    // True when the file named may not be replaced (OutputTargetProblem):
    // a refusal of the request, before anything is written to it.
    bool Refused() const { return refusal_.has_value(); }

    // Text held in memory beyond this goes to the temporary file.
    static constexpr std::size_t MemoryBytes = 1 << 20;

private:
    bool Spill();
    bool CopyToStandardOutput();
    std::string target_;
    std::string held_;
    std::unique_ptr<orvel::AtomicFileWriter> file_;  // -o FILE, once the text outgrows memory
    std::FILE* spill_ = nullptr;                     // standard output's, likewise
    int error_ = 0;
    bool spillFailed_ = false;
    bool notRegular_ = false;
    std::optional<std::string> refusal_;
};

}  // namespace orvelcli
