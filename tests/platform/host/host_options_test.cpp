// The desktop host's command line and input script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/host/HostOptions.h"

namespace {

using platform::HostOptions;
using platform::ScriptEvent;

TEST(HostOptions, ReadsEveryOption) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(platform::parseHostOptions(
        {"--frames", "120", "--fast", "--writable", "/tmp/w", "--device-id", "", "--backend",
         "http://127.0.0.1:9", "--script", "s.txt", "--dump-at", "5", "--dump-at", "2", "--resources", "res"},
        o, error))
        << error;
    EXPECT_EQ(o.frames, 120);
    EXPECT_TRUE(o.fast);
    EXPECT_EQ(o.writable, "/tmp/w");
    ASSERT_TRUE(o.deviceId.has_value());
    EXPECT_EQ(*o.deviceId, "");  // an empty id is asked for, not missing
    EXPECT_EQ(o.backend, "http://127.0.0.1:9");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.dumpAt, (std::set<int64_t>{2, 5}));
    EXPECT_EQ(o.resources, "res");
}

TEST(HostOptions, DefaultsRunUntilTheGameEndsOfflineUnderTheDataFolder) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(platform::parseHostOptions({}, o, error));
    EXPECT_EQ(o.frames, -1);
    EXPECT_FALSE(o.fast);
    EXPECT_FALSE(o.deviceId.has_value());
    EXPECT_TRUE(o.backend.empty());
    EXPECT_EQ(o.writable, platform::defaultWritableFolder());
    EXPECT_NE(o.writable.find("emberfold"), std::string::npos);
}

TEST(HostOptions, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},       {"--frames", "-1"}, {"--frames", "12x"}, {"--frames", ""}, {"--dump-at", "x"},
        {"--writable", ""}, {"--nope"},         {"frames"},          {"--script"},
    };
    for (const auto& args : bad) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(platform::parseHostOptions(args, o, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}

TEST(HostScript, ReadsTouchesAndLifeCycleEventsInFrameOrder) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(
        platform::parseHostScript("# a comment\n"
                                  "\n"
                                  "30 context-lost\n"
                                  "10 touch-began 1 400 240.5\r\n"
                                  "10 touch-moved 1 410 240\n"
                                  "12\ttouch-ended 1 410 240\n"
                                  "20 background\n"
                                  "25 foreground",
                                  events, error))
        << error;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].frame, 10);
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::TouchBegan);
    EXPECT_EQ(events[0].id, 1);
    EXPECT_FLOAT_EQ(events[0].x, 400.0f);
    EXPECT_FLOAT_EQ(events[0].y, 240.5f);
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::TouchMoved);  // same frame: file order kept
    EXPECT_EQ(events[2].kind, ScriptEvent::Kind::TouchEnded);
    EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Background);
    EXPECT_EQ(events[4].kind, ScriptEvent::Kind::Foreground);
    EXPECT_EQ(events[5].kind, ScriptEvent::Kind::ContextLost);
    EXPECT_EQ(events[5].frame, 30);
}

TEST(HostScript, NamesTheLineOfABadEvent) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"x touch-began 1 2 3", "line 1"},         {"1 touch-began 1 2", "line 1"},
        {"# ok\n2 touch-began 1 2 nan", "line 2"}, {"1 jump", "line 1"},
        {"\n\n3 background now", "line 3"},        {"-1 background", "line 1"},
        {"1 touch-began -2 0 0", "line 1"},        {"4", "line 1"},
    };
    for (const auto& [text, where] : bad) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(platform::parseHostScript(text, events, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

}  // namespace
