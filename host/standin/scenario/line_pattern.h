// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// The patterns of a scenario's "ignore" list: globs matched against a whole
// transcript line. "*" is any run of characters, "?" any one, "[a-z]" and
// "[!a-z]" a class, "{one,two}" any of the alternatives, and a backslash
// takes the next character as it is. Matching takes time linear in the
// line for a given pattern and never recurses, whatever the input.
#ifndef STANDIN_LINE_PATTERN_H
#define STANDIN_LINE_PATTERN_H

#include <string>
#include <vector>

class LinePattern {
public:
    // Throws ScenarioError for a pattern that is not well formed.
    explicit LinePattern(const std::string &pattern);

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
