// Only the include lines, a few call names and the README are read, so the
// checks cost nothing to keep.
#include "folder_layers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Looked for under the root one by one; a missing one is skipped.
const char *const sourceTops[] = {"src", "abi", "host", "tests"};
const char platformFolder[] = "host/platform";

// Each README entry is a folder name ending in '/', indented two blanks a
// level; what follows, and the lines indented further, describe it.
const size_t deepestEntryIndent = 8;

struct SourceLine {
    std::string file;  // relative to the root
    std::string folder;
    int number = 0;
    std::string text;
};

// A name without a slash comes back whole, as npos + 1 wraps to 0: src/common gives common, abi
// gives abi.
std::string lastName(const std::string &folder) { return folder.substr(folder.find_last_of('/') + 1); }

bool isSource(const fs::path &path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".hpp";
}

// The lines of one file stay together and in order, which systemCalls() relies on when it
// remembers a define from earlier in the file. A file without lines adds nothing, so a folder of
// empty files does not count as holding sources.
std::vector<SourceLine> sourceLines(const fs::path &root) {
    std::vector<SourceLine> lines;
    for (const char *top : sourceTops) {
        if (!fs::is_directory(root / top)) continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
        }
        // Directory iteration has no set order; sorting keeps the faults in the same order from
        // run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path &path : files) {
            const fs::path relative = fs::relative(path, root);
            std::ifstream file(path);
            SourceLine line{relative.generic_string(), relative.parent_path().generic_string(), 0, ""};
            while (std::getline(file, line.text)) {
                ++line.number;
                lines.push_back(line);
            }
        }
    }
    return lines;
}

std::string place(const SourceLine &line) { return line.file + ":" + std::to_string(line.number); }

// The text after the last word "uses": the folder names listed there.
std::set<std::string> usesIn(const std::string &text) {
    static const std::regex usesWord(R"(\buses\b)");
    std::set<std::string> names;
    std::string after;
    // Each match replaces the one before, so the description may say the word earlier in its
    // prose. Without the word, after stays empty and so does the result.
    for (std::sregex_iterator at(text.begin(), text.end(), usesWord), end; at != end; ++at) {
        after = at->suffix().str();
    }
    std::istringstream words(after);
    static const std::regex folderWord(R"(([A-Za-z0-9_]+)/[,;.]?)");
    std::smatch match;
    // Reading stops at the first word that is not a single folder name: "common/, shell/. Small"
    // gives common and shell, "common/ and shell/" gives common alone.
    for (std::string word; words >> word && std::regex_match(word, match, folderWord);) names.insert(match[1]);
    return names;
}

std::string listed(const std::set<std::string> &names) {
    if (names.empty()) return "no other folder";
    std::string text;
    for (const std::string &name : names) text += (text.empty() ? "" : ", ") + name + "/";
    return text;
}

// Folders with sources that an include can name: below src/ and host/, and abi/.
std::map<std::string, std::vector<std::string>> includableFolders(const std::vector<SourceLine> &lines) {
    // A set, since every line of a file brings its folder again. Paths with the same last name,
    // say src/common and host/common, share one key below, and checkIncludes() reports an include
    // that uses such a name.
    std::set<std::string> folders;
    for (const SourceLine &line : lines) {
        if (line.folder == "abi" || line.folder.rfind("src/", 0) == 0 || line.folder.rfind("host/", 0) == 0)
            folders.insert(line.folder);
    }
    std::map<std::string, std::vector<std::string>> byName;
    for (const std::string &folder : folders) byName[lastName(folder)].push_back(folder);
    return byName;
}

struct IncludeCheck {
    std::vector<FolderInclude> includes;
    std::map<std::string, std::set<std::string>> used;  // folder -> names it includes
    std::vector<std::string> faults;
};

IncludeCheck checkIncludes(const std::vector<SourceLine> &lines,
                           const std::map<std::string, std::set<std::string>> &uses) {
    // The raw string has its own delimiter because the pattern itself holds a bracket followed by
    // a quote. For "scenario/scenario.h" group 1 is the whole path and group 2 is scenario; an
    // include that names no folder does not match.
    static const std::regex includeLine(R"re(^\s*#\s*include\s+"(([A-Za-z0-9_]+)/[A-Za-z0-9_./]+)")re");
    const std::map<std::string, std::vector<std::string>> byName = includableFolders(lines);
    IncludeCheck check;
    std::smatch match;
    for (const SourceLine &line : lines) {
        if (!std::regex_search(line.text, match, includeLine)) continue;
        const std::string name = match[2];
        auto folders = byName.find(name);
        if (name == lastName(line.folder) || folders == byName.end()) continue;  // its own, or a library's
        const std::string where = place(line) + " includes " + match[1].str();
        // An ambiguous name cannot be tied to one folder, so it enters neither includes nor used,
        // and the cycle search does not see it.
        if (folders->second.size() > 1) {
            check.faults.push_back(where + ", but " + name + "/ names more than one folder");
            continue;
        }
        check.includes.push_back({line.folder, folders->second[0], where});
        check.used[line.folder].insert(name);
        // A folder without a README entry is passed over here, as unlistedFolders() reports it
        // once rather than at each include.
        auto entry = uses.find(line.folder);
        if (entry != uses.end() && !entry->second.count(name)) {
            check.faults.push_back(where + ", which the README does not list among the uses of " + line.folder +
                                   "/ (" + listed(entry->second) + ")");
        }
    }
    return check;
}

std::vector<std::string> unlistedFolders(const std::vector<SourceLine> &lines,
                                         const std::map<std::string, std::set<std::string>> &uses) {
    std::set<std::string> reported;
    std::vector<std::string> faults;
    for (const SourceLine &line : lines) {
        // The second part of insert()'s result is false for a folder already seen, so each is
        // reported once, with the first of its files.
        if (uses.count(line.folder) || !reported.insert(line.folder).second) continue;
        faults.push_back(line.folder + "/ holds sources (" + line.file +
                         "), but the README's Folders block has no entry for it");
    }
    return faults;
}

std::vector<std::string> usesNeverIncluded(const std::map<std::string, std::set<std::string>> &uses,
                                           const std::map<std::string, std::set<std::string>> &used) {
    std::vector<std::string> faults;
    // The reverse of the test in checkIncludes(). A folder's includes of itself are not recorded
    // in used, so an entry that lists its own name is reported, and so is one that lists uses but
    // holds no sources.
    for (const auto &[folder, names] : uses) {
        auto includes = used.find(folder);
        for (const std::string &name : names) {
            if (includes == used.end() || !includes->second.count(name))
                faults.push_back("the README lists " + name + "/ as a use of " + folder +
                                 "/, but no file there includes it");
        }
    }
    return faults;
}

bool isSystemHeader(std::string header) {
    // Lower case lets Windows.h match windows.h. The parameter is an unsigned char because
    // tolower() is undefined for negative values.
    std::transform(header.begin(), header.end(), header.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::set<std::string> headers = {
        "filesystem", "fstream",  "unistd.h",  "windows.h", "winbase.h", "shellapi.h", "psapi.h",
        "fcntl.h",    "dirent.h", "io.h",      "direct.h",  "dlfcn.h",   "spawn.h",    "poll.h",
        "process.h",  "signal.h", "csignal",   "stb/stb_image_write.h"};
    return headers.count(header) || header.rfind("sys/", 0) == 0;
}

// Outside platform/ nothing reaches the system: no system header, no file
// opened through the C library, no process started or environment read.
// The PNG encoder may be included where it writes only into memory.
std::vector<std::string> systemCalls(const std::vector<SourceLine> &lines) {
    static const std::regex angleInclude(R"(^\s*#\s*include\s*<([^>]+)>)");
    // The word boundary accepts std::fopen( but not my_fopen(, and a name without its opening
    // bracket does not count.
    static const std::regex call(R"(\b(fopen|freopen|tmpfile|tmpnam|popen|getenv|std::system|::system)\s*\()");
    static const std::regex memoryOnlyEncoder(R"(^\s*#\s*define\s+STBI_WRITE_NO_STDIO\b)");
    std::vector<std::string> faults;
    std::set<std::string> memoryOnly;  // files that defined it, so far
    std::smatch match;
    for (const SourceLine &line : lines) {
        if (line.folder.rfind("host/", 0) != 0 || line.folder.rfind(platformFolder, 0) == 0) continue;
        // The define counts from its own line on, so an encoder included above it is still a
        // fault.
        if (std::regex_search(line.text, memoryOnlyEncoder)) memoryOnly.insert(line.file);
        // Cut first, so that a call named in a comment is not reported. The string must outlive
        // the searches, since match points into it until the messages are built.
        const std::string code = line.text.substr(0, line.text.find("//"));
        if (std::regex_search(code, match, angleInclude) && isSystemHeader(match[1])) {
            if (match[1] == "stb/stb_image_write.h" && memoryOnly.count(line.file)) continue;
            faults.push_back(place(line) + " includes <" + match[1].str() + ">, which reaches the system; only " +
                             platformFolder + "/ may");
        } else if (std::regex_search(code, match, call)) {
            faults.push_back(place(line) + " calls " + match[1].str() + ", which reaches the system; only " +
                             platformFolder + "/ may");
        }
    }
    return faults;
}

// A file that cannot be opened gives an empty text; for the README that means no entries, and
// every folder with sources is then unlisted.
std::string fileText(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void append(std::vector<std::string> &to, const std::vector<std::string> &more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

std::map<std::string, std::set<std::string>> listedFolderUses(const std::string &readme) {
    static const std::regex entryLine(R"(^( *)([A-Za-z0-9_.][A-Za-z0-9_./]*)/(\s+(.*))?$)");
    std::map<std::string, std::string> texts;
    // Without the heading find() gives npos, which min() turns into the end of the text: no
    // entries, instead of an exception from substr().
    std::istringstream lines(readme.substr(std::min(readme.size(), readme.find("\n## Folders\n"))));
    std::string line, current;
    std::vector<std::string> parents;
    int fences = 0;
    std::smatch match;
    while (fences < 2 && std::getline(lines, line)) {
        if (line.rfind("```", 0) == 0) {
            ++fences;
            continue;
        }
        if (fences == 0) continue;
        const size_t indent = line.find_first_not_of(' ');
        // With src/ at indent 0 and then "  shell/  Runs it; uses common/." at indent 2, parents
        // is cut to {src}, current becomes src/shell and its text starts at Runs. A line indented
        // deeper or by an odd number falls through as description.
        if (std::regex_match(line, match, entryLine) && indent <= deepestEntryIndent && indent % 2 == 0) {
            parents.resize(indent / 2);
            std::string path;
            for (const std::string &parent : parents) path += parent + "/";
            current = path + match[2].str();
            parents.push_back(match[2]);
            texts[current] = match[4];
        } else if (!current.empty()) {
            // Joined with a blank, so that a list of uses may wrap onto the next line.
            texts[current] += " " + line;
        }
    }
    std::map<std::string, std::set<std::string>> uses;
    // An entry that names no uses still gets its empty set: the folder counts as listed, and any
    // include of another folder from it is a fault.
    for (const auto &[folder, text] : texts) uses[folder] = usesIn(text);
    return uses;
}

std::string folderCycle(const std::vector<FolderInclude> &includes) {
    std::map<std::string, std::map<std::string, std::string>> uses;
    // emplace() keeps the first include found for a pair of folders, and that is the place a
    // cycle's message shows.
    for (const FolderInclude &include : includes) uses[include.from].emplace(include.to, include.where);
    std::map<std::string, int> state;  // 1 on the current path, 2 finished
    std::vector<std::string> path;
    std::string cycle;
    // A depth-first search in which meeting a folder in state 1 closes a cycle. With a -> b, b ->
    // c and c -> b the path is a, b, c when b turns up again; the message starts at b and gives b
    // -> c and c -> b, leaving out a. It is a std::function so that it can call itself.
    std::function<bool(const std::string &)> visit = [&](const std::string &folder) {
        state[folder] = 1;
        path.push_back(folder);
        // Looking up a folder that includes nothing adds an empty entry to uses while the loop
        // below walks it. A std::map keeps its iterators and references valid through that.
        for (const auto &[next, where] : uses[folder]) {
            if (state[next] == 1) {
                auto start = std::find(path.begin(), path.end(), next);
                for (auto step = start; step != path.end(); ++step) {
                    const std::string &after = step + 1 == path.end() ? next : *(step + 1);
                    cycle += *step + " -> " + after + " (" + uses[*step][after] + ")\n";
                }
                return true;
            }
            if (state[next] == 0 && visit(next)) return true;
        }
        path.pop_back();
        // Finished without a cycle, so later paths that reach this folder need not enter it again.
        state[folder] = 2;
        return false;
    };
    for (const auto &entry : uses) {
        if (state[entry.first] == 0 && visit(entry.first)) return cycle;
    }
    return "";
}

// An empty result means that no check found a fault. The README is parsed first because the folder
// and include checks compare against it, and the cycle search needs the includes that
// checkIncludes() could tie to one folder. At most one cycle is reported a run, so another may
// show once the first is gone.
std::vector<std::string> layerFaults(const std::string &root) {
    const std::map<std::string, std::set<std::string>> uses = listedFolderUses(fileText(fs::path(root) / "README.md"));
    const std::vector<SourceLine> lines = sourceLines(root);
    std::vector<std::string> faults = unlistedFolders(lines, uses);
    IncludeCheck includes = checkIncludes(lines, uses);
    append(faults, includes.faults);
    append(faults, usesNeverIncluded(uses, includes.used));
    const std::string cycle = folderCycle(includes.includes);
    if (!cycle.empty()) faults.push_back("the includes make a cycle between folders:\n" + cycle);
    append(faults, systemCalls(lines));
    return faults;
}
