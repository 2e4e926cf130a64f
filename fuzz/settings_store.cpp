// The settings store's file on arbitrary bytes: read as the game reads its two integers, written
// back by a set, and read again with the value just set; a damaged file never stops the game.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        fuzzsupport::quietLog();
        const std::string d = fuzzsupport::tempFolder() + "writable/";
        std::filesystem::create_directories(d);
        engine::FileUtils::getInstance()->setWritablePath(d);
        return d;
    }();
    // Copies of damaged files are kept beside it; start each input from a clean folder.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
    fuzzsupport::writeFile(dir + engine::UserDefault::kFileName, data, size);

    engine::UserDefault::destroyInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int asked = store->getIntegerForKey("askRateMeCount");
    (void)store->getIntegerForKey("hasGivenDiamond");
    (void)store->getStringForKey("askRateMeCount");
    (void)store->getDoubleForKey("hasGivenDiamond");
    (void)store->getBoolForKey("askRateMeCount");
    const int next = asked == INT32_MAX ? 0 : asked + 1;  // the rate prompt counts wins this way
    store->setIntegerForKey("askRateMeCount", next);
    engine::UserDefault::destroyInstance();
    if (engine::UserDefault::getInstance()->getIntegerForKey("askRateMeCount") != next) __builtin_trap();
    return 0;
}
