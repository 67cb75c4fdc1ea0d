// A session as the tests use it: every line kept in a transcript, and the
// hooks of a scripted host that a test sets as a scenario would.
#ifndef VACUIZE_TESTS_TEST_SESSION_H
#define VACUIZE_TESTS_TEST_SESSION_H

#include "scenario/scripted_hooks.h"
#include "session/session.h"
#include "transcript/transcript.h"

class TestSession : public HostSession {
public:
    TestSession() {
        lines = &transcript;
        hooks = &script;
    }
    // The session's own parts go after these; nothing may reach them then.
    ~TestSession() {
        lines = nullptr;
        hooks = nullptr;
    }
    TestSession(const TestSession &) = delete;
    TestSession &operator=(const TestSession &) = delete;

    Transcript transcript;
    ScriptedHooks script;
};

#endif
