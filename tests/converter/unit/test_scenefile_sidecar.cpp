// The sidecar: JSON as the expected conversions keep it, texts escaped as
// JSON wants, and a text that is not UTF-8 (an overlong form, a surrogate,
// a cut sequence, ...) carried losslessly as hex bytes under its own key,
// where it once made the JSON library throw.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenefile/sidecar_writer.h"

namespace {

struct TaggedItem {
    std::string name;
    std::string tag;  // the item's only tag
};

std::string sidecarOf(const std::vector<TaggedItem> &items) {
    SceneFile file;
    LoadedScene loaded;
    Scene scene;
    for (size_t i = 0; i < items.size(); ++i) {
        FileItem item;
        item.id = 0x10000000u + static_cast<uint32_t>(i);
        file.items.push_back(item);
        SceneItem &made = scene.addItem(ITEM_OBJECT, items[i].name);
        scene.appendTag(made, items[i].tag);
        loaded.itemIds.push_back(made.id);
    }
    return sidecarText(file, loaded, scene);
}

std::string hexBytes(const std::string &text) {
    std::string hex;
    for (unsigned char byte : text) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex;
}

TEST(SceneFileSidecar, ListsTheTaggedItemsOnly) {
    EXPECT_EQ(sidecarOf({}), "{\n  \"items\": []\n}\n");
    EXPECT_EQ(sidecarOf({{"Untagged", "Other 1 x"}, {"Cube", "OriginalItem 1 D:\\objects\\cube.lwo"},
                         {"Flat", "originalitem 0 flat.lwo"}}),
              "{\n  \"items\": [\n"
              "    {\n      \"id\": \"10000001\",\n      \"name\": \"Cube\",\n"
              "      \"originalFile\": \"D:\\\\objects\\\\cube.lwo\",\n      \"hasGeometry\": true\n    },\n"
              "    {\n      \"id\": \"10000002\",\n      \"name\": \"Flat\",\n"
              "      \"originalFile\": \"flat.lwo\",\n      \"hasGeometry\": false\n    }\n  ]\n}\n");
}

// Items go out in pieces of 64 KiB: each item is written once, whole, in
// its order, however the pieces cut the list.
TEST(SceneFileSidecar, ASidecarOfManyPiecesListsEachItemOnce) {
    std::vector<TaggedItem> items;
    for (size_t i = 0; i < 3000; ++i) {
        std::string name = "item-" + std::to_string(i) + std::string(i % 7, '_');
        items.push_back({name, "OriginalItem 1 objects/" + name + ".lwo"});
    }
    std::string sidecar = sidecarOf(items);
    EXPECT_GT(sidecar.size(), 4u * 65536u);
    nlohmann::json document = nlohmann::json::parse(sidecar);
    const nlohmann::json &listed = document.at("items");
    ASSERT_EQ(listed.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listed.at(i).at("id").get<std::string>(), fileIdText(0x10000000u + static_cast<uint32_t>(i)));
        EXPECT_EQ(listed.at(i).at("name").get<std::string>(), items[i].name);
        EXPECT_EQ(listed.at(i).at("originalFile").get<std::string>(), "objects/" + items[i].name + ".lwo");
    }
}

struct TextCase {
    const char *name;
    std::string text;
    bool utf8;
};

class SceneFileSidecarTexts : public ::testing::TestWithParam<TextCase> {};

// Every text reads back as the same bytes, from "name" when it is UTF-8 and
// from "nameBytes" when it is not; the document is strict JSON either way.
TEST_P(SceneFileSidecarTexts, ReadBackAsTheSameBytes) {
    const std::string &text = GetParam().text;
    std::string sidecar = sidecarOf({{text, "OriginalItem 1 " + text}});
    nlohmann::json document = nlohmann::json::parse(sidecar);  // throws on anything but strict JSON
    const nlohmann::json &item = document.at("items").at(0);
    if (GetParam().utf8) {
        EXPECT_EQ(item.at("name").get<std::string>(), text);
        EXPECT_EQ(item.at("originalFile").get<std::string>(), text);
        EXPECT_FALSE(item.contains("nameBytes"));
    } else {
        EXPECT_EQ(item.at("nameBytes").get<std::string>(), hexBytes(text));
        EXPECT_EQ(item.at("originalFileBytes").get<std::string>(), hexBytes(text));
        EXPECT_FALSE(item.contains("name"));
        EXPECT_FALSE(item.contains("originalFile"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileSidecarTexts,
    ::testing::Values(TextCase{"ascii_with_escapes", "a\"b\\c\td\x01\x1f\x7f", true},
                      TextCase{"two_three_four_bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", true},
                      TextCase{"highest_code_point", "\xf4\x8f\xbf\xbf", true},
                      TextCase{"overlong_slash", "a\xc0\xaf", false},
                      TextCase{"overlong_three_bytes", "\xe0\x80\xaf", false},
                      TextCase{"overlong_four_bytes", "\xf0\x80\x80\xaf", false},
                      TextCase{"surrogate", "\xed\xa0\x80", false},
                      TextCase{"above_the_highest", "\xf4\x90\x80\x80", false},
                      TextCase{"lone_continuation", "\x80x", false}, TextCase{"cut_sequence", "x\xe2\x82", false},
                      TextCase{"latin1", "caf\xe9", false}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

}  // namespace
