// The stand-in host for the unit tests of the plug-in: a session whose scene
// a test builds in code, the scripted user's part as a scenario gives it, and
// an activation inside which the test runs a unit of the plug-in, with the
// services looked up through the host's global lookup. Tests script the host
// through the session's hooks and read what happened from its transcript; a
// contract violation fails the test.
#ifndef VACUIZE_TESTS_STANDIN_RUN_H
#define VACUIZE_TESTS_STANDIN_RUN_H

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "module/host_activation.h"
#include "pictures/picture_observer.h"
#include "test_session.h"

using Lines = std::vector<std::string>;

class StandinRun {
public:
    StandinRun();
    ~StandinRun();
    StandinRun(const StandinRun &) = delete;
    StandinRun &operator=(const StandinRun &) = delete;

    TestSession session;

    // The tests read the panels' pictures themselves (panelPicture): this
    // takes none, but with it the panels paint.
    class PicturesRead : public PictureObserver {
    public:
        void picture(const std::string &, const Picture &) override {}
    };

    // Adds an item; an object gets the file C:\objects\<name>.lwo, 8 points
    // and 6 polygons.
    ItemId add(int32_t type, const std::string &name, ItemId parent = nullptr);
    SceneItem &item(ItemId id) { return *session.scene.find(id); }
    void select(const std::vector<ItemId> &items) { session.scene.setSelection(items); }

    // Starts an activation with the given part of a scenario's activation
    // ("user", "display"); ends the one under way first.
    void begin(const nlohmann::json &part = nlohmann::json::object());
    void end();
    CommandChannel *channel() { return scope_->channel(); }
    template <typename Table> Table *service(const char *name) {
        return static_cast<Table *>(hostGlobalLookup(name, 0));
    }
    // A whole activation of the plug-in's server, as a scenario runs it.
    int activate(int version = 2, const nlohmann::json &part = nlohmann::json::object());

    // The transcript lines of the kinds, and how many lines there are so far.
    Lines lines(std::initializer_list<LineKind> kinds) const;
    Lines linesFrom(size_t first, std::initializer_list<LineKind> kinds) const;
    size_t mark() const { return session.transcript.lines().size(); }
    // The commands received, unquoted, each followed by " rejected ..." when
    // the host refused it; with tags, the tag writes too ("tag ID INDEX TEXT"),
    // in the order they came.
    Lines commands(bool withTags = false) const;
    // The texts drawn, unquoted, and the boxes ("R G B X Y W H").
    Lines texts() const;
    Lines boxes() const;
    bool hasLine(const std::string &text) const;

private:
    PicturesRead pictures_;
    std::unique_ptr<ActivationScope> scope_;
};

// An item ID as the transcript shows it.
std::string idText(ItemId id);

#endif
