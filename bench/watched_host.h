// The host as a scenario run sees it, beside the one nobody watches: every
// line kept in a transcript and every panel painted, so that a benchmark
// shows what watching costs and what the plug-in costs alone.
#ifndef VACUIZE_BENCH_WATCHED_HOST_H
#define VACUIZE_BENCH_WATCHED_HOST_H

#include "pictures/picture_observer.h"
#include "session/session.h"
#include "transcript/transcript.h"

class WatchedHost {
public:
    // Watches the session from now on when `watched`; the session must not
    // outlive this.
    void watch(HostSession &session, bool watched) {
        if (!watched) return;
        session.lines = &transcript_;
        session.panels.attachPictures(&pictures_);
    }

private:
    // Takes no picture: with it the panels paint, which is the cost measured.
    class PicturesTaken : public PictureObserver {
    public:
        void picture(const std::string &, const Picture &) override {}
    };

    Transcript transcript_;
    PicturesTaken pictures_;
};

#endif
