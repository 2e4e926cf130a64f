// The desktop host: runs frames headless through the director and prints what happened.
// Until the game boots here it runs an empty scene, one line per second of frames.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NodeDump.h"
#include "engine/Scene.h"

namespace {

struct Options {
    long frames = 600;
    std::string resources;
    bool fast = false;
    long dumpAt = -1;
};

void usage() {
    std::puts(
        "usage: emberfold-host [--frames N] [--resources DIR] [--fast] [--dump-at FRAME]\n"
        "  --frames N       frames to run (default 600)\n"
        "  --resources DIR  the resource root\n"
        "  --fast           run unpaced (default: 60 frames per second of wall time)\n"
        "  --dump-at FRAME  print the running scene's tree after that frame");
}

bool parseCount(const char* text, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 0) return false;
    *out = value;
    return true;
}

// 0 on success, 1 for --help, 2 for bad input.
int parse(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return 1;
        if (std::strcmp(arg, "--fast") == 0) {
            options->fast = true;
        } else if (std::strcmp(arg, "--frames") == 0 && hasValue) {
            if (!parseCount(argv[++i], &options->frames)) {
                std::fprintf(stderr, "host: --frames needs a whole number, got \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(arg, "--dump-at") == 0 && hasValue) {
            if (!parseCount(argv[++i], &options->dumpAt)) {
                std::fprintf(stderr, "host: --dump-at needs a frame number, got \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(arg, "--resources") == 0 && hasValue) {
            options->resources = argv[++i];
        } else {
            std::fprintf(stderr, "host: unknown or incomplete option \"%s\"\n", arg);
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = parse(argc, argv, &options);
    if (parsed != 0) {
        usage();
        return parsed == 1 ? 0 : 2;
    }

    engine::Director* director = engine::Director::getInstance();
    if (!options.resources.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.resources);
    director->setFrameSize(800.0f, 480.0f);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(engine::Scene::create());

    const auto frameTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    auto nextFrame = std::chrono::steady_clock::now();
    const float dt = static_cast<float>(director->getAnimationInterval());
    long ran = 0;
    long sinceReport = 0;
    auto sceneName = [director] {
        const engine::Scene* scene = director->getRunningScene();
        return scene ? scene->getClassName() : std::string("none");
    };

    while (ran < options.frames && !director->hasEnded()) {
        director->mainLoop(dt);
        ++ran;
        ++sinceReport;
        if (ran == options.dumpAt) {
            std::printf("--- scene %ld ---\n%s--- end ---\n", ran, engine::dumpTree(director->getRunningScene()).c_str());
        }
        if (sinceReport == 60) {
            std::printf("host: %ld frames, scene=%s\n", sinceReport, sceneName().c_str());
            std::fflush(stdout);
            sinceReport = 0;
        }
        if (!options.fast) {
            nextFrame += frameTime;
            std::this_thread::sleep_until(nextFrame);
        }
    }
    if (sinceReport > 0) std::printf("host: %ld frames, scene=%s\n", sinceReport, sceneName().c_str());
    const std::string lastScene = sceneName();
    std::printf("host: frames=%ld scene=%s music=none\n", ran, lastScene.c_str());
    engine::Director::purgeDirector();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
