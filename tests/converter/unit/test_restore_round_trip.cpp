// A scene converted and restored, with nothing edited between, is the scene
// again byte for byte: every kept scene (LWSC 1 to 5), with LF and with CRLF
// line endings, under every set of the options, with each selection.
#include <gtest/gtest.h>

#include <fstream>

#include "test_scenefile_support.h"

namespace {

const char *const flagNames[] = {"--descendants", "--remove-bones", "--disable-shadows", "--no-original-names",
                                 "--remove-morph-mixer"};

std::vector<std::vector<std::string>> optionSets() {
    std::vector<std::vector<std::string>> sets;
    for (unsigned bits = 0; bits < 32; ++bits) {
        std::vector<std::string> flags;
        for (unsigned k = 0; k < 5; ++k) {
            if (bits & (1u << k)) flags.push_back(flagNames[k]);
        }
        // Every object, renamed both ways; and the scene's current object alone.
        std::vector<std::string> all = flags;
        all.insert(all.end(), {"--select-all", "--prefix", "N_", "--suffix", " (null)"});
        sets.push_back(all);
        sets.push_back(flags);
    }
    return sets;
}

std::string withCrlf(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

void writeFile(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

class RestoreRoundTrip : public testing::Test {
protected:
    // Converts the scene at path and restores it: the restored text, or ""
    // when the conversion refused (nothing to restore then).
    std::string convertAndRestore(const std::string &path, const std::string &content,
                                  std::vector<std::string> options, std::string *report) {
        std::string converted = folder + "/converted.lws", restored = folder + "/restored.lws";
        options.insert(options.begin(), {path, "-o", converted, "--content", content});
        if (runConvert(options, report) != 0) return "";
        int code = runRestore({converted, "-o", restored}, report);
        EXPECT_EQ(code, 0) << *report;
        return fileContent(restored);
    }
    void everyKeptScene(bool crlf);
    std::string folder = emptyTestFolder("restore-round-trip");
};

// Every kept scene under every option set, as it is or with CRLF endings.
void RestoreRoundTrip::everyKeptScene(bool crlf) {
    size_t restored = 0;
    for (const std::string &relative : keptScenes()) {
        std::string path = sceneFilesPath(relative);
        std::string sceneFolder = path.substr(0, path.rfind('/'));
        std::string original = fileContent(path);
        std::string scene = path;
        if (crlf) {
            original = withCrlf(original);
            scene = folder + "/crlf.lws";
            writeFile(scene, original);
        }
        for (const std::vector<std::string> &options : optionSets()) {
            std::string report;
            std::string back = convertAndRestore(scene, sceneFolder, options, &report);
            if (back.empty()) continue;
            ++restored;
            ASSERT_EQ(back, original) << relative << (crlf ? " (CRLF)" : "") << " with "
                                      << testing::PrintToString(options) << "\n" << report;
        }
    }
    // Most runs convert something: the loop above did compare.
    EXPECT_GT(restored, keptScenes().size() * 32);
}

TEST_F(RestoreRoundTrip, EveryKeptSceneUnderEveryOptionSet) { everyKeptScene(false); }

TEST_F(RestoreRoundTrip, EveryKeptSceneWithCrlfEndingsUnderEveryOptionSet) { everyKeptScene(true); }

TEST_F(RestoreRoundTrip, EachObjectSelectedAloneWithEveryOption) {
    for (const std::string &relative : keptScenes()) {
        std::string path = sceneFilesPath(relative);
        std::string text = fileContent(path);
        std::vector<std::string> everything(std::begin(flagNames), std::end(flagNames));
        everything.erase(everything.begin() + 3);  // the sidecar's tags kept
        // Each declared object's name as the converter selects it.
        for (std::string name : {"simple_cube", "redcone", "greenball", "Null", "Group -- Null == 1", "Bone Handle"}) {
            std::vector<std::string> options = everything;
            options.insert(options.end(), {"--select", name});
            std::string report;
            std::string back = convertAndRestore(path, path.substr(0, path.rfind('/')), options, &report);
            if (back.empty()) continue;
            ASSERT_EQ(back, text) << relative << " with --select " << name << "\n" << report;
        }
    }
}

}  // namespace
