// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/conversion_checks.h"

#include <cstdio>
#include <utility>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/path_parts.h"
#include "scenefile/output_names.h"
#include "scenefile/path_kinds.h"
#include "scenefile/sidecar_writer.h"

namespace {

// Checks a conversion request and the names it would give, answering with a message for the user
// or with an empty string when nothing is wrong. requestProblem goes through the option texts, the
// content folder, the pictures folder and the output, and stops at the first problem.
// resultingNameProblem stands apart because it needs the scene's items and the selection. Both
// judge texts by nameProblem, so a prefix and an item's name follow the same rule.
std::string byteText(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    return text;
}

std::string outputProblem(const ConvertRequest &request) {
    if (request.outputPath.empty()) return "";
    std::string folder = folderOfFile(request.outputPath);
    std::string problem = folderProblem(folder);
    if (!problem.empty()) return "the output's folder " + folder + ": " + problem;
    // --in-place lets the converted scene replace its scene, never the sidecar.
    std::string sidecar = sidecarPath(request.outputPath);
    std::string sidecarName = nameOf(sidecar);
    // The length is measured on the sidecar's name, not on the output's, since sidecarPath derives
    // the one from the other.
    if (sidecarName.size() > longestName) {
        return "the output " + request.outputPath + " would have a sidecar named " + std::to_string(sidecarName.size()) +
               " bytes long, over the " + std::to_string(longestName) + " bytes a name may have; give a shorter name";
    }
    if (sameFile(request.scenePath, sidecar)) {
        return "the output's sidecar " + sidecar + " is the scene itself; give another output";
    }
    if (!request.inPlace && sameFile(request.scenePath, request.outputPath)) {
        return "the output " + request.outputPath + " is the scene itself; give --in-place to replace it";
    }
    return "";
}

// Marks every item below one of the selected, however deep, without recursing.
std::vector<char> belowSelected(const SceneFile &file, const std::vector<int> &selected) {
    enum : char { Unknown, Below, NotBelow };
    std::vector<char> state(file.items.size(), Unknown);
    // The selected items are the starting marks, so they come out as Below themselves, even with
    // no selected item above them. Their numbers must be valid indexes into items.
    for (int item : selected) state[item] = Below;
    std::vector<int> path;
    for (size_t i = 0; i < file.items.size(); ++i) {
        int at = static_cast<int>(i);
        // Climbs to a root, to an item already decided, or until the path is longer than the item
        // count, which only a ring of parents can cause; a ring ends as NotBelow. With 0 selected,
        // 5 under 0 and 2 under 5, the climb from 2 walks 2 and 5, stops at 0 and marks both
        // Below. Marking the whole path lets later climbs stop early.
        while (at >= 0 && state[at] == Unknown && path.size() <= file.items.size()) {
            path.push_back(at);
            at = file.items[at].parent;
        }
        char found = at >= 0 && state[at] == Below ? Below : NotBelow;
        for (int walked : path) state[walked] = found;
        path.clear();
    }
    return state;
}

std::string fileNamePart(const std::string &path) {
    // The colon covers a path with a drive or volume but no slash: "C:Chair.lwo" gives
    // "Chair.lwo".
    size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string nameProblem(const std::string &what, const std::string &text) {
    // The bytes are read as unsigned, since as negative chars those from 0x80 up would fall under
    // 0x20 and UTF-8 names would be refused.
    for (unsigned char byte : text) {
        if (byte >= 0x20 && byte != 0x7f) continue;
        const char *kind = byte == '\n' || byte == '\r' ? "a line break" : "a control character";
        return what + " holds " + std::string(kind) + " (byte " + byteText(byte) +
               "); a null's name cannot hold line breaks or other control characters";
    }
    return "";
}

std::string optionTextsProblem(const ConvertOptions &options) {
    for (const auto &option : {std::make_pair("--prefix", &options.prefix), std::make_pair("--suffix", &options.suffix)}) {
        const std::string &text = *option.second;
        if (text.size() > maxOptionTextLength) {
            return std::string(option.first) + " is " + std::to_string(text.size()) + " bytes long; a null's " +
                   "prefix or suffix holds at most " + std::to_string(maxOptionTextLength) + " bytes";
        }
        std::string problem = nameProblem(option.first, text);
        if (!problem.empty()) return problem;
    }
    return "";
}

std::string picturesProblem(const std::string &folder) {
    std::string ignored;
    makeFolders(folder, &ignored);  // what stands there is named below
    std::string problem = folderProblem(folder);
    if (!problem.empty()) return "--pictures " + folder + ": " + problem;
    // Only creating a file shows that the folder takes one, since it can exist and still refuse
    // writing. A name that is already taken counts as a failure too, and the entry there is left
    // alone.
    std::string probe = joinPath(folder, "." + unpredictableName() + ".vacuize-tmp");
    SystemFile file;
    std::string reason;
    if (createNewFile(probe, &file, &reason) != CreateResult::Created) {
        return "--pictures " + folder + ": cannot write into it: " + (reason.empty() ? "name taken" : reason);
    }
    // Closed first, since some platforms refuse to remove an open file.
    file.close();
    removeEntry(probe);
    return "";
}

std::string requestProblem(const ConvertRequest &request) {
    std::string problem = optionTextsProblem(request.options);
    if (problem.empty() && !request.contentFolder.empty()) {
        problem = folderProblem(request.contentFolder);
        if (!problem.empty()) problem = "--content " + request.contentFolder + ": " + problem;
    }
    // Left out after an earlier problem, because this check can make the folder and a refused
    // request should not get that far.
    if (problem.empty() && !request.setup.picturesFolder.empty()) problem = picturesProblem(request.setup.picturesFolder);
    if (problem.empty()) problem = outputProblem(request);
    return problem;
}

std::string resultingNameProblem(const SceneFile &file, const std::vector<int> &selected,
                                 const ConvertOptions &options) {
    std::vector<char> below = options.descendants ? belowSelected(file, selected) : std::vector<char>();
    std::vector<char> chosen(file.items.size(), 0);
    for (int item : selected) chosen[item] = 1;
    for (size_t i = 0; i < file.items.size(); ++i) {
        const FileItem &item = file.items[i];
        bool isObject = item.kind == FileItemKind::LoadedObject || item.kind == FileItemKind::NullObject;
        // The 1 is Below from the enum inside belowSelected, so the two must change together;
        // NotBelow is 2 and would pass a plain truth test. below is empty without descendants, so
        // that option has to be tested before below[i] is read.
        if (!isObject || !(chosen[i] || (options.descendants && below[i] == 1))) continue;
        std::string name = item.kind == FileItemKind::LoadedObject ? fileNamePart(std::string(file.pathOf(item))) : std::string(file.nameOf(item));
        // declarationLine counts from 0, the message from 1.
        std::string problem = nameProblem("the null's name from line " + std::to_string(item.declarationLine + 1), name);
        if (!problem.empty()) return problem;
    }
    return "";
}
