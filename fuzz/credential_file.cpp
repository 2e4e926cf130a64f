// The desktop credential file on arbitrary bytes: read back as the stored password only when it is
// whole and names its own account; never a crash, never a password from a damaged file.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "credentials/DesktopCredentialStore.h"
#include "engine/data/FileUtils.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    static const bool apart = [] {
        // The store refuses a folder inside the game's writable one.
        engine::FileUtils::getInstance()->setWritablePath(fuzzsupport::tempFolder() + "writable/");
        return true;
    }();
    (void)apart;
    static platform::DesktopCredentialStore store(fuzzsupport::tempFolder() + "credentials");
    static const std::string path = [] {
        if (!store.save("fuzz@example.com", "seed")) __builtin_trap();
        return store.fileFor("fuzz@example.com");
    }();
    fuzzsupport::writeFile(path, data, size);
    ::chmod(path.c_str(), 0600);
    (void)store.load("fuzz@example.com");
    (void)store.load("other@example.com");
    // A save over whatever was there always reads back.
    if (size && data[0] == 's') {
        const std::string secret(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
        if (!store.save("fuzz@example.com", secret) || store.load("fuzz@example.com") != secret)
            __builtin_trap();
    }
    return 0;
}
