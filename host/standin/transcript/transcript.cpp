// Part of the stand-in's transcript/: the lines of a run, kept and streamed for the scenarios.
#include "transcript/transcript.h"

namespace {

uint32_t kindBit(LineKind kind) { return 1u << static_cast<unsigned>(kind); }

}  // namespace

bool Transcript::wants(LineKind kind) const {
    // Violations are counted even when not kept.
    return stream_ || kind == LineKind::Violation || (keptKinds_ & kindBit(kind));
}

void Transcript::line(LineKind kind, const std::string &text) {
    if (kind == LineKind::Violation) ++violations_;
    if (stream_) {
        if (!heading_.empty()) *stream_ << heading_ << '\n';
        heading_.clear();
        *stream_ << "  " << text << '\n';
    }
    if (keptKinds_ & kindBit(kind)) lines_.push_back({kind, text});
}

void Transcript::writeHeading(const std::string &heading) {
    heading_.clear();
    if (stream_) *stream_ << heading << '\n';
}

void Transcript::keepOnly(const std::vector<LineKind> &kinds) {
    keptKinds_ = kinds.empty() ? ~0u : 0u;
    for (LineKind kind : kinds) keptKinds_ |= kindBit(kind);
}

std::vector<std::string> Transcript::texts() const {
    std::vector<std::string> result;
    for (const TranscriptLine &line : lines_) result.push_back(line.text);
    return result;
}

std::vector<std::string> Transcript::texts(const std::vector<LineKind> &kinds) const {
    std::vector<std::string> result;
    for (const TranscriptLine &line : lines_) {
        for (LineKind kind : kinds) {
            if (line.kind == kind) {
                result.push_back(line.text);
                break;
            }
        }
    }
    return result;
}

void Transcript::clear() {
    lines_.clear();
    violations_ = 0;
}
