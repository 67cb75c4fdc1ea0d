// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/output_layout.h"

#include <algorithm>

#include "platform/folders.h"

namespace {

// The folder of an absolute path with slashes, ending in a slash.
std::string folderWithSlash(const std::string &path) { return path.substr(0, path.rfind('/') + 1); }

// The longest folder (ending in a slash) that both start with.
std::string commonFolder(const std::string &a, const std::string &b) {
    // lastSlash remembers the end of the last whole folder, since equal letters may stop inside a
    // name: "/shots/a/" and "/shots/ab/" agree up to "/shots/a" but share only "/shots/".
    size_t same = 0, lastSlash = 0;
    while (same < a.size() && same < b.size() && a[same] == b[same]) {
        if (a[same] == '/') lastSlash = same + 1;
        ++same;
    }
    return a.substr(0, lastSlash);
}

std::string joined(const std::string &folder, const std::string &relative) {
    bool ends = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    return folder + (ends ? "" : "/") + relative;
}

}  // namespace

std::string parentFolder(const std::string &path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Inputs are compared as absolute paths, and what follows the base is put below outputFolder. With
// /shots/a/x.lws alone the base is /shots/a/ and the result OUT/x.lws; with /shots/b/y.lws added
// it is /shots/ and OUT/a/x.lws.
std::vector<std::string> mirroredOutputs(const std::vector<std::string> &inputs, const std::string &outputFolder,
                                         const std::string &relativeTo, std::string *problem) {
    std::vector<std::string> absolute;
    for (const std::string &input : inputs) absolute.push_back(absolutePath(input));
    std::string base;
    if (!relativeTo.empty()) {
        base = absolutePath(relativeTo);
        // The closing slash keeps /shots from matching /shots2/x.lws, and leaves the remainder
        // without a leading slash.
        if (base.empty() || base.back() != '/') base += '/';
    } else if (!absolute.empty()) {
        base = folderWithSlash(absolute.front());
        // The base can only get shorter here, so it stays a prefix of every input and the check
        // below can fail only for a given relativeTo.
        for (const std::string &path : absolute) base = commonFolder(base, folderWithSlash(path));
    }
    std::vector<std::string> outputs;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (absolute[i].compare(0, base.size(), base) != 0) {
            *problem = inputs[i] + " is not below --relative-to " + relativeTo;
            return {};
        }
        outputs.push_back(joined(outputFolder, absolute[i].substr(base.size())));
    }
    return outputs;
}
