// Part of the host core's patterns/: globs matched against a whole text.
#include "patterns/glob_pattern.h"

namespace {

// A pattern with its brace groups expanded is at most this many globs.
const std::size_t mostAlternatives = 4096;

[[noreturn]] void badPattern(const std::string &pattern, const std::string &why) {
    throw GlobError("pattern \"" + pattern + "\": " + why);
}

// Splits "a{b,c}d{e,f}" into its plain texts "abde", "abdf", "acde", "acdf";
// backslashes stay in, so that the glob steps still see what was escaped.
std::vector<std::string> expandBraces(const std::string &pattern) {
    std::vector<std::string> results = {""};
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        char c = pattern[at];
        if (c == '\\') {
            if (at + 1 == pattern.size()) badPattern(pattern, "ends in a lone backslash");
            for (std::string &result : results) result += pattern.substr(at, 2);
            ++at;
            continue;
        }
        if (c == '}' || c == ',') badPattern(pattern, std::string("a '") + c + "' outside braces");
        if (c != '{') {
            for (std::string &result : results) result += c;
            continue;
        }
        std::vector<std::string> choices = {""};
        for (++at;; ++at) {
            if (at == pattern.size()) badPattern(pattern, "a '{' without its '}'");
            char inner = pattern[at];
            if (inner == '{') badPattern(pattern, "braces inside braces");
            if (inner == '}') break;
            if (inner == ',') {
                choices.push_back("");
            } else if (inner == '\\' && at + 1 < pattern.size()) {
                choices.back() += pattern.substr(at++, 2);
            } else {
                choices.back() += inner;
            }
        }
        if (results.size() * choices.size() > mostAlternatives) badPattern(pattern, "too many alternatives");
        std::vector<std::string> joined;
        for (const std::string &result : results)
            for (const std::string &choice : choices) joined.push_back(result + choice);
        results.swap(joined);
    }
    return results;
}

}  // namespace

bool GlobPattern::Step::accepts(unsigned char c) const {
    bool inside = false;
    for (const auto &range : ranges) inside = inside || (c >= range.first && c <= range.second);
    return inside != negated;
}

GlobPattern::GlobPattern(const std::string &pattern) {
    for (const std::string &text : expandBraces(pattern)) {
        Glob glob;
        for (std::size_t at = 0; at < text.size(); ++at) {
            Step step;
            unsigned char c = static_cast<unsigned char>(text[at]);
            if (c == '*') {
                step.star = true;
            } else if (c == '?') {
                step.ranges.push_back({0, 255});
            } else if (c == '\\') {
                c = static_cast<unsigned char>(text[++at]);
                step.ranges.push_back({c, c});
            } else if (c == '[') {
                std::size_t end = text.find(']', at + 2);
                if (end == std::string::npos) badPattern(pattern, "a '[' without its ']'");
                std::size_t from = at + 1;
                if (text[from] == '!') {
                    step.negated = true;
                    ++from;
                }
                for (std::size_t i = from; i < end; ++i) {
                    unsigned char low = static_cast<unsigned char>(text[i]);
                    unsigned char high = low;
                    if (i + 2 < end && text[i + 1] == '-') {
                        high = static_cast<unsigned char>(text[i + 2]);
                        i += 2;
                    }
                    if (high < low) badPattern(pattern, "a range that runs backwards");
                    step.ranges.push_back({low, high});
                }
                if (step.ranges.empty()) badPattern(pattern, "an empty class");
                at = end;
            } else if (c == ']') {
                badPattern(pattern, "a ']' without its '['");
            } else {
                step.ranges.push_back({c, c});
            }
            glob.push_back(step);
        }
        alternatives_.push_back(glob);
    }
}

bool GlobPattern::matches(const std::string &line) const {
    for (const Glob &glob : alternatives_)
        if (matchGlob(glob, line)) return true;
    return false;
}

// The classic two-cursor wildcard match: on a mismatch, go back to the last
// star and let it take one more character. Each star only ever moves
// forward, so no state is visited twice per star.
bool GlobPattern::matchGlob(const Glob &glob, const std::string &line) {
    std::size_t step = 0, at = 0;
    std::size_t starStep = glob.size(), starAt = 0;
    while (at < line.size()) {
        if (step < glob.size() && glob[step].star) {
            starStep = step++;
            starAt = at;
        } else if (step < glob.size() && glob[step].accepts(static_cast<unsigned char>(line[at]))) {
            ++step;
            ++at;
        } else if (starStep < glob.size()) {
            step = starStep + 1;
            at = ++starAt;
        } else {
            return false;
        }
    }
    while (step < glob.size() && glob[step].star) ++step;
    return step == glob.size();
}
