// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The stand-in's side of the two panel toolkits: classic panels drawn into
// pictures, the form toolkit, and the scripted user's part in both.
#ifndef STANDIN_PANEL_HOST_H
#define STANDIN_PANEL_HOST_H

#include <memory>
#include <string>
#include <vector>

#include "abi/host_api.h"
#include "pictures/picture_observer.h"
#include "user/panel_script.h"

class CallRecord;
class Picture;
struct ToolkitState;

class PanelHost {
public:
    // The classic panel table hands the plug-in this lookup as its global
    // function.
    PanelHost(CallRecord &record, GlobalLookup lookup);
    ~PanelHost();

    // Starts an activation with its panel part: the scripted user's form,
    // progress and About actions, the display metrics and the picture
    // moments.
    void configure(const PanelScript &script);

    // The table registered under "LWPanelServices" or "LWXPanel", else null.
    void *service(const std::string &name);

    // Called when an activation has returned: panels and forms still alive
    // are contract violations; their tables stop working.
    void endActivation();

    // What the scripted user was asked to do and could not, since the
    // activation began; each fails the scenario.
    const std::vector<std::string> &scenarioErrors() const;

    // Panels and forms made from now on paint, for this observer (null: they
    // paint nothing).
    void attachPictures(PictureObserver *observer);

    // Hands the observer a picture of every panel as the user last saw it,
    // and of the named moments, each file name beginning with the prefix;
    // records a picture line for each. Without an observer there are none.
    void writePictures(const std::string &prefix);

    // The picture of the panel with this number in the current activation,
    // as last drawn; null for a panel never drawn or never given out.
    const Picture *panelPicture(int token) const;

    // Everything the toolkits keep, for the calls that serve the plug-in.
    ToolkitState &toolkit() { return *state_; }

private:
    std::unique_ptr<ToolkitState> state_;
};

#endif
