// emberfold-backend: the stand-in back-end on 127.0.0.1, for playing two "devices" against one
// account locally. Accounts stay in the data folder across restarts.
#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend/LocalServer.h"
#include "backend/Settings.h"
#include "engine/system/Log.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

int usage() {
    std::fprintf(stderr, "usage: emberfold-backend --port P --data DIR [--title ID]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    platform::backend::Settings::loadFromEnvironment();
    platform::backend::LocalServer::Options opts;
    opts.logRequests = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            char* end = nullptr;
            const long p = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || p < 0 || p > 65535) return usage();
            opts.port = static_cast<int>(p);
        } else if (a == "--data" && hasValue) {
            opts.dataDir = argv[++i];
        } else if (a == "--title" && hasValue) {
            opts.titleId = argv[++i];
        } else {
            return usage();
        }
    }
    if (opts.dataDir.empty()) return usage();

    // Request bodies reach 1 MB on many worker threads at once. A fixed mmap threshold gives such
    // buffers back to the system when they are freed, where the allocator would otherwise raise
    // the threshold and keep them in one arena per thread.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 4);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    platform::backend::LocalServer server(opts);
    if (!server.start()) return 1;
    std::printf("backend: listening on %s (data %s)\n", server.baseUrl().c_str(), opts.dataDir.c_str());
    std::fflush(stdout);
    while (!g_stop) ::usleep(100 * 1000);
    server.stop();
    std::printf("backend: stopped\n");
    return 0;
}
