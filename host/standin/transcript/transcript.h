// Part of the stand-in's transcript/: the lines of a run, kept and streamed for the scenarios.
// The stand-in's record of every host call that matters, attached to a
// session as its line observer.
#ifndef STANDIN_TRANSCRIPT_H
#define STANDIN_TRANSCRIPT_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "record/line_kind.h"

struct TranscriptLine {
    LineKind kind;
    std::string text;  // begins with lineKindName(kind) and a blank
};

// Lines are kept in memory, all of them unless told to keep only some
// kinds, and may also be streamed out as they come, so that a big run keeps
// only what it compares.
class Transcript : public LineObserver {
public:
    // Whether a line of the kind would be kept, streamed or counted.
    bool wants(LineKind kind) const override;
    void line(LineKind kind, const std::string &text) override;

    // The lines kept: of every kind, or only of the kinds given to keepOnly.
    const std::vector<TranscriptLine> &lines() const { return lines_; }
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(const std::vector<LineKind> &kinds) const;
    // Every violation recorded, kept or not.
    int violationCount() const { return violations_; }
    void clear();

    // From now on keeps only lines of these kinds; an empty list keeps all.
    void keepOnly(const std::vector<LineKind> &kinds);
    // Writes each line to out as it is recorded, two blanks before it (null:
    // no more); a heading set with headingForNextLine goes first, once.
    void streamTo(std::ostream *out) { stream_ = out; }
    void headingForNextLine(const std::string &heading) { heading_ = heading; }
    // Writes the heading to the stream now, in place of one still pending.
    void writeHeading(const std::string &heading);

private:
    std::vector<TranscriptLine> lines_;
    int violations_ = 0;
    uint32_t keptKinds_ = ~0u;  // a bit per kind
    std::ostream *stream_ = nullptr;
    std::string heading_;
};

#endif
