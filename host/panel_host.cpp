#include "panel_host.h"

struct PanelHost::State {
    HostSession *session;
};

PanelHost::PanelHost(HostSession &session) : state_(new State{&session}) {}

PanelHost::~PanelHost() = default;

void PanelHost::configure(const nlohmann::json &) {}

void *PanelHost::service(const std::string &) { return nullptr; }

void PanelHost::endActivation() {}

void PanelHost::writePictures(const std::string &, const std::string &) {}
