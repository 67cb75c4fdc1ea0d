// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/list_command.h"

#include <iostream>
#include <memory>
#include <new>

#include <nlohmann/json.hpp>

#include "platform/path_parts.h"
#include "scenefile/message_prefix.h"
#include "scenefile/object_path.h"
#include "scenefile/path_kinds.h"
#include "scenefile/scene_conversion.h"
#include "scenefile/scene_input.h"

namespace {

// Reads one scene and lists its items, as a table or as one JSON object a line. listScene reads
// the whole scene first and turns each item into a row of plain texts. A JSON row is printed as
// soon as it is made, while the table waits for all the rows, because its column widths depend on
// them. An item kind without a case of its own is shown as a camera.
const char *kindText(FileItemKind kind) {
    switch (kind) {
    case FileItemKind::LoadedObject: return "object";
    case FileItemKind::NullObject: return "null";
    case FileItemKind::Bone: return "bone";
    case FileItemKind::Light: return "light";
    default: return "camera";
    }
}

// In parent, file, layer and found a "-" stands for no value; the table prints it as it is and
// printJson turns it into null.
struct ListedItem {
    std::string id, type, name, parent, file, layer, found;
};

ListedItem listed(const SceneFile &scene, const FileItem &item, ObjectFileFinder &finder) {
    ListedItem row{fileIdText(item.id), kindText(item.kind), std::string(scene.nameOf(item)), "-", "-", "-", "-"};
    // The parent is an index into scene.items, negative when there is none, so 0 is a real parent.
    if (item.parent >= 0) row.parent = fileIdText(scene.items[static_cast<size_t>(item.parent)].id);
    if (item.kind == FileItemKind::LoadedObject) {
        row.file = std::string(scene.pathOf(item));
        // Layer 0 is shown as "all", layer 2 as "2".
        row.layer = item.layer ? std::to_string(item.layer) : "all";
        row.found = finder.find(row.file).empty() ? "no" : "yes";
    }
    return row;
}

void printJson(const ListedItem &row, std::ostream &out) {
    // Used only for the fields that can lack a value: an item whose name is really "-" keeps it as
    // a string.
    auto orNull = [](const std::string &text) {
        return text == "-" ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
    };
    nlohmann::ordered_json json = {
        {"id", row.id},          {"type", row.type},     {"name", row.name},
        {"parent", orNull(row.parent)}, {"file", orNull(row.file)}, {"layer", orNull(row.layer)},
        {"found", row.found == "-" ? nlohmann::ordered_json() : nlohmann::ordered_json(row.found == "yes")},
    };
    // A scene's texts need not be UTF-8, and by default dump throws on such bytes. The replace
    // handler writes U+FFFD for them, so the line stays valid JSON but the original bytes cannot
    // be read back from it.
    out << json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

// Columns separated by two blanks; the file, which may hold blanks, last.
void printTable(const std::vector<ListedItem> &rows, std::ostream &out) {
    // The headings are a row like the others, so no column gets narrower than its title.
    std::vector<ListedItem> all = {{"ID", "TYPE", "NAME", "PARENT", "FILE", "LAYER", "FOUND"}};
    all.insert(all.end(), rows.begin(), rows.end());
    size_t nameWidth = 0, typeWidth = 0, layerWidth = 0;
    for (const ListedItem &row : all) {
        nameWidth = std::max(nameWidth, row.name.size());
        typeWidth = std::max(typeWidth, row.type.size());
        layerWidth = std::max(layerWidth, row.layer.size());
    }
    // The text must not be longer than width, as the unsigned subtraction would wrap round to a
    // huge count. The measured columns keep this by taking the maximum; the fixed 8 relies on the
    // length of the ID texts. Widths count bytes, so names with non-ASCII letters may look out of
    // line.
    auto padded = [](const std::string &text, size_t width) { return text + std::string(width - text.size(), ' '); };
    for (const ListedItem &row : all) {
        out << padded(row.id, 8) << "  " << padded(row.type, typeWidth) << "  " << padded(row.parent, 8) << "  "
            << padded(row.layer, layerWidth) << "  " << padded(row.found, 5) << "  " << padded(row.name, nameWidth)
            << "  " << row.file << "\n";
    }
}

}  // namespace

int listScene(const ListRequest &request, std::ostream &out, std::ostream &errors) {
    // Standard input has no path to look at, so it skips this check.
    std::string problem = isStandardInput(request.scenePath) ? "" : fileProblem(request.scenePath);
    if (!problem.empty()) {
        errors << messagePrefix() << request.scenePath << ": " << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    try {
        SceneFile scene = readInputScene(request.scenePath);
        ObjectFileFinder finder(folderOfFile(request.scenePath), request.contentFolder);
        std::vector<ListedItem> rows;
        for (const FileItem &item : scene.items) {
            rows.push_back(listed(scene, item, finder));
            // Lines already printed stay in the output if memory runs out on a later item.
            if (request.json) printJson(rows.back(), out);
        }
        if (!request.json) printTable(rows, out);
        return CONVERT_DONE;
    } catch (const SceneFileError &error) {
        errors << messagePrefix() << request.scenePath << ": " << error.what() << "\n";
    } catch (const std::bad_alloc &) {
        errors << outOfMemoryLine(request.scenePath, "listing");
    }
    // Reached only from the handlers above, since the try block returns by itself.
    return CONVERT_BAD_INPUT;
}

CLI::App *addListCommand(CLI::App &app, int *exitCode) {
    // Shared with the callback, because CLI11 fills these fields after this function has returned.
    auto request = std::make_shared<ListRequest>();
    CLI::App *command = app.add_subcommand("list", "List a scene's items: ID, type, parent, layer, whether the "
                                                   "object file is found, name and file");
    command->add_option("scene", request->scenePath, "The scene to read (- for standard input)")
        ->required()
        ->type_name("FILE");
    command->add_option("--content", request->contentFolder, "Content folder that relative object paths start from")
        ->type_name("DIR");
    command->add_flag("--json", request->json, "One JSON object a line for each item instead of the table");
    command->callback([request, exitCode]() { *exitCode = listScene(*request, std::cout, std::cerr); });
    return command;
}
