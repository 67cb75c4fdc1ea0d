// Part of the host core's patterns/: globs, as scenarios' "ignore" lists and
// the converter's selections write them, matched against a whole text. "*" is any run of characters, "?" any one, "[a-z]" and
// "[!a-z]" a class, "{one,two}" any of the alternatives, and a backslash
// takes the next character as it is. Matching takes time linear in the
// line for a given pattern and never recurses, whatever the input.
#ifndef HOST_PATTERNS_GLOB_PATTERN_H
#define HOST_PATTERNS_GLOB_PATTERN_H

#include <stdexcept>
#include <string>
#include <vector>

// A pattern that is not well formed; what() says why.
class GlobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GlobPattern {
public:
    // Throws GlobError for a pattern that is not well formed.
    explicit GlobPattern(const std::string &pattern);

    bool matches(const std::string &line) const;

private:
    // One step of a glob: a character class (a literal is a class of one),
    // or a star.
    struct Step {
        bool star = false;
        bool negated = false;
        std::vector<std::pair<unsigned char, unsigned char>> ranges;
        bool accepts(unsigned char c) const;
    };
    using Glob = std::vector<Step>;

    static bool matchGlob(const Glob &glob, const std::string &line);

    std::vector<Glob> alternatives_;  // braces expanded
};

#endif
