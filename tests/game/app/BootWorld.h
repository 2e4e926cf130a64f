#pragma once
// A fresh world for the boot and router tests: every game singleton gone, the back-end offline,
// an in-memory credential store, and no application object left from an earlier test.
#include <string>

#include "support/TestWorld.h"

namespace boottest {

class BootWorld : public testsupport::WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game the way the shell does (first renderer initialisation).
    void launch();
    // The running scene's top layer, as the host names it.
    std::string topLayer() const;
    // How many times the router built a screen of that class.
    static int built(const std::string& screen);
    std::string savePath() const { return writablePath("emberfold_db"); }
};

}  // namespace boottest
