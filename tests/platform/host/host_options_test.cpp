// The desktop host's command line and input script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/host/HostOptions.h"
#include "support/Paths.h"

namespace {

using platform::HostOptions;
using platform::ScriptEvent;
using platform::ScriptSegment;
using platform::ScriptWait;

// One command line mixes a bare switch, --fast, with options that take the next argument as their
// value, so the parser has to step over both kinds without losing its place.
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
    // This stops the test when no id was stored, because reading an empty optional on the next
    // line would be undefined.
    ASSERT_TRUE(o.deviceId.has_value());
    EXPECT_EQ(*o.deviceId, "");  // an empty id is asked for, not missing
    EXPECT_EQ(o.backend, "http://127.0.0.1:9");
    EXPECT_EQ(o.script, "s.txt");
    // Repeating --dump-at adds to a set, so 5 and then 2 end up as {2, 5}. A repeated --store
    // behaves differently: there the last value replaces the earlier one.
    EXPECT_EQ(o.dumpAt, (std::set<int64_t>{2, 5}));
    EXPECT_EQ(o.resources, "res");
}

TEST(HostOptions, DefaultsRunUntilTheGameEndsOfflineUnderTheDataFolder) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(platform::parseHostOptions({}, o, error));
    // The value -1 stands for no cap and comes from the default, since "--frames -1" on the
    // command line is refused. Zero is a real cap that a caller may ask for.
    EXPECT_EQ(o.frames, -1);
    EXPECT_FALSE(o.fast);
    EXPECT_FALSE(o.deviceId.has_value());
    EXPECT_TRUE(o.backend.empty());
    // The expected path comes from the same function that supplies the default, so this line shows
    // just that the two agree. The next check pins part of the path itself.
    EXPECT_EQ(o.writable, platform::defaultWritableFolder());
    EXPECT_NE(o.writable.find("emberfold"), std::string::npos);
}

TEST(HostOptions, RefusesWhatItCannotUse) {
    // The rows cover a missing value, an empty one, an unknown option, a bare word and numbers
    // that are not plain decimal digits. Library conversions such as strtoll would let several of
    // these through: they skip the blank in " 5", take the sign in "+5" and stop at the x in
    // "12x".
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--frames", ""},
        {"--dump-at", "x"},
        {"--writable", ""},
        {"--nope"},
        {"frames"},
        {"--script"},
        {"--frames", "0x10"},
        {"--frames", "+5"},
        {"--frames", " 5"},
        {"--level", "0", "0x1", "0"},
    };
    for (const auto& args : bad) {
        HostOptions o;
        // The message starts empty for each row, so text left by an earlier refusal cannot satisfy
        // the check below.
        std::string error;
        EXPECT_FALSE(platform::parseHostOptions(args, o, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}

TEST(HostOptions, TheStoreCancelsUnlessToldToComplete) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // Compared when the row is expected to parse; the refused rows leave it empty and it is
        // not read.
        const char* store;
    };
    // With no option the store cancels, and of two --store options the later one wins. Values
    // match by exact case, so "Complete" is refused although "complete" is taken.
    const std::vector<Case> cases = {
        {{}, true, "cancel"},
        {{"--store", "complete"}, true, "complete"},
        {{"--store", "complete", "--store", "cancel"}, true, "cancel"},
        {{"--store"}, false, ""},
        {{"--store", "yes"}, false, ""},
        {{"--store", "Complete"}, false, ""},
        {{"--store", ""}, false, ""},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        const bool ok = platform::parseHostOptions(c.args, o, error);
        // Calling back() on an empty vector is undefined, so the row without arguments needs a
        // name of its own for the failure text.
        const std::string name = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(ok, c.ok) << name;
        if (c.ok) {
            EXPECT_EQ(o.store, c.store) << name;
        } else {
            // A refusal has to name the option at fault, whether its value is missing or unknown.
            EXPECT_NE(error.find("--store"), std::string::npos) << error;
        }
    }
}

TEST(HostOptions, AutoplayTakesALevelASeedAndACap) {
    struct Case {
        std::vector<std::string> args;
        uint32_t seed;
        int64_t frames;
    };
    // The options may come in any order around --autoplay. The last row shows that a cap of 0
    // given by the caller stays 0 and is not mistaken for a missing one, which would become
    // kAutoplayFrames. The seed 4294967295 is the largest that fits in 32 bits.
    const std::vector<Case> cases = {
        {{"--level", "1", "2", "3", "--autoplay"}, 1u, HostOptions::kAutoplayFrames},
        {{"--autoplay", "--seed", "77", "--level", "0", "5", "7"}, 77u, HostOptions::kAutoplayFrames},
        {{"--autoplay", "--level", "2", "0", "0", "--seed", "4294967295", "--frames", "900"}, 4294967295u, 900},
        {{"--seed", "0", "--frames", "0", "--autoplay", "--level", "0", "0", "0"}, 0u, 0},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(platform::parseHostOptions(c.args, o, error)) << error;
        EXPECT_TRUE(o.autoplay);
        EXPECT_EQ(o.seed, c.seed) << c.args.back();
        EXPECT_EQ(o.frames, c.frames) << c.args.back();
    }
    // Without --autoplay the seed still holds its default of 1, so its value cannot tell whether a
    // seed was asked for; the seeded flag does that.
    HostOptions plain;
    std::string error;
    ASSERT_TRUE(platform::parseHostOptions({"--level", "0", "0", "0"}, plain, error));
    EXPECT_FALSE(plain.autoplay);
    EXPECT_EQ(plain.seed, 1u);
    EXPECT_FALSE(plain.seeded);
    EXPECT_EQ(plain.frames, -1);  // no cap without the bot
}

// The seeded flag records that --seed was given, apart from autoplay. Here it is set with autoplay
// off; the second parse has autoplay on and no --seed, and the flag stays off.
TEST(HostOptions, ASeedAloneMakesTheWholeRunAReplay) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(platform::parseHostOptions({"--seed", "9", "--frames", "40"}, o, error)) << error;
    EXPECT_TRUE(o.seeded);
    EXPECT_FALSE(o.autoplay);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.frames, 40);  // the bot's cap is for --autoplay only
    HostOptions bot;
    ASSERT_TRUE(platform::parseHostOptions({"--autoplay", "--level", "0", "0", "0"}, bot, error)) << error;
    EXPECT_FALSE(bot.seeded);
}

TEST(HostOptions, RefusesAnAutoplayItCannotRun) {
    // Each row pairs arguments with a part of the expected message. In 32 unsigned bits -1 would
    // wrap to 4294967295 and 4294967296 would wrap to 0, so both must be refused rather than
    // quietly turned into another seed. The second row fails on its last --seed even though the
    // first one had a good value.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--autoplay"}, "--autoplay needs --level"},
        {{"--seed", "3", "--seed"}, "--seed needs a value"},
        {{"--autoplay", "--level", "0", "0", "0", "--seed"}, "--seed needs a value"},
        {{"--autoplay", "--level", "0", "0", "0", "--seed", "-1"}, "--seed needs a number"},
        {{"--autoplay", "--level", "0", "0", "0", "--seed", "4294967296"}, "--seed needs a number"},
        {{"--autoplay", "--level", "0", "0", "0", "--seed", "0x10"}, "--seed needs a number"},
        {{"--autoplay", "--level", "0", "0", "0", "--seed", ""}, "--seed needs a number"},
    };
    for (const auto& [args, why] : bad) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(platform::parseHostOptions(args, o, error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(HostOptions, VerboseIsOffUnlessAskedFor) {
    HostOptions quiet;
    HostOptions loud;
    std::string error;
    // This command line is not empty, so the flag is also shown to stay off while another option
    // is read.
    ASSERT_TRUE(platform::parseHostOptions({"--frames", "1"}, quiet, error));
    ASSERT_TRUE(platform::parseHostOptions({"--verbose"}, loud, error));
    EXPECT_FALSE(quiet.verbose);
    EXPECT_TRUE(loud.verbose);
}

TEST(HostOptions, AFrameNumberThatDoesNotFitIsTooLarge) {
    // Both options take a frame number and must give the same message when it does not fit.
    for (const char* option : {"--frames", "--dump-at"}) {
        HostOptions o;
        std::string error;
        // Twenty nines exceed the 64-bit signed maximum, 9223372036854775807. The check after the
        // message takes exactly that maximum, so the limit itself is still a valid frame.
        EXPECT_FALSE(platform::parseHostOptions({option, "99999999999999999999"}, o, error));
        EXPECT_NE(error.find("frame number too large"), std::string::npos) << error;
        EXPECT_TRUE(platform::parseHostOptions({option, "9223372036854775807"}, o, error)) << error;
    }
}

TEST(HostScript, ReadsTouchesAndLifeCycleEventsInFrameOrder) {
    std::vector<ScriptSegment> segments;
    std::string error;
    // The script also exercises the layout rules: a comment and a blank line are skipped, a tab
    // separates words as a space does, and the last line needs no newline.
    ASSERT_TRUE(
        platform::parseHostScript("# a comment\n"
                                  "\n"
                                  "30 context-lost\n"
                                  "10 touch-began 1 400 240.5\r\n"
                                  "10 touch-moved 1 410 240\n"
                                  "12\ttouch-ended 1 410 240\n"
                                  "20 background\n"
                                  "25 foreground",
                                  segments, error))
        << error;
    // With no wait-for line the whole script is one segment, and that segment has no wait.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_FALSE(segments[0].wait);
    const std::vector<ScriptEvent>& events = segments[0].events;
    // The eight lines hold six events. The context-lost line comes first in the text, but its
    // frame 30 puts it last: 10, 10, 12, 20, 25, 30.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].frame, 10);
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::TouchBegan);
    EXPECT_EQ(events[0].id, 1);
    EXPECT_FLOAT_EQ(events[0].x, 400.0f);
    // This line of the script ends in a carriage return and a newline, and the return must not
    // spoil the last number.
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
        {"x touch-began 1 2 3", "line 1"},
        {"1 touch-began 1 2", "line 1"},
        {"# ok\n2 touch-began 1 2 nan", "line 2"},
        {"1 jump", "line 1"},
        {"\n\n3 background now", "line 3"},
        {"-1 background", "line 1"},
        {"1 touch-began -2 0 0", "line 1"},
        {"4", "line 1"},
        // Decimal numbers only: no hexadecimal, no infinities or NaN, nothing out of range.
        {"0x10 background", "line 1"},
        {"1 touch-began 0x1 2 3", "line 1"},
        {"1 touch-began 1 0x1p3 3", "line 1"},
        {"1 touch-began 1 2 inf", "line 1"},
        {"1 touch-began 1 -infinity 3", "line 1"},
        {"1 touch-began 1 NAN 3", "line 1"},
        {"1 touch-began 1 2 1e39", "line 1"},
        {"\n99999999999999999999 background", "line 2"},
    };
    for (const auto& [text, where] : bad) {
        std::vector<ScriptSegment> segments;
        std::string error;
        EXPECT_FALSE(platform::parseHostScript(text, segments, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

TEST(HostScript, AFrameNumberThatDoesNotFitSaysSo) {
    std::vector<ScriptSegment> segments;
    std::string error;
    EXPECT_FALSE(platform::parseHostScript("99999999999999999999 background", segments, error));
    EXPECT_EQ(error, "script line 1: frame number too large");
    // A tap stands for two events, and the second comes 3 frames later: 9223372036854775805 + 3 is
    // one more than the largest frame. The tap is refused although its own frame fits.
    EXPECT_FALSE(platform::parseHostScript("\n9223372036854775805 tap 1 2 3", segments, error));
    EXPECT_EQ(error, "script line 2: frame number too large");  // its lift would not fit
    EXPECT_TRUE(
        platform::parseHostScript("9223372036854775807 background\n3 touch-began 1 -2.5 1e3", segments, error))
        << error;
    ASSERT_EQ(segments.size(), 1u);
    // Frame order puts the touch at frame 3 before the background event at the largest frame, so
    // events[0] is the second line of the script. Coordinates may be negative or use an exponent:
    // 1e3 reads as 1000.
    const std::vector<ScriptEvent>& events = segments[0].events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].x, -2.5f);
    EXPECT_FLOAT_EQ(events[0].y, 1000.0f);
}

TEST(HostScript, WaitsSplitTheScriptIntoSegmentsCountedFromTheirOwnStart) {
    std::vector<ScriptSegment> segments;
    std::string error;
    // Four wait-for lines close four segments, and the events after the last one form the fifth.
    // Frame numbers start over after a wait, which is why "0 autoplay on" may follow a tap at
    // frame 150.
    ASSERT_TRUE(platform::parseHostScript("150 tap 1 648 154\n"
                                          "2 dump\n"
                                          "wait-for scene=UIBigLevelLayer\n"
                                          "7 snapshot shots/chapter.png\n"
                                          "0 autoplay on\n"
                                          "wait-for text=\"Payment Failed\" 240\n"
                                          "wait-for frame=an_a.png\t90\r\n"
                                          "wait-for node=GeneralDialog\n"
                                          "3 autoplay off\n"
                                          "1 touch-began 4 1 2\n"
                                          "9 end\n",
                                          segments, error))
        << error;
    ASSERT_EQ(segments.size(), 5u);
    // A tap is a touch that lifts 3 frames later; events stay in frame order inside their segment.
    const std::vector<ScriptEvent>& first = segments[0].events;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].kind, ScriptEvent::Kind::Dump);
    EXPECT_EQ(first[0].frame, 2);
    EXPECT_EQ(first[1].kind, ScriptEvent::Kind::TouchBegan);
    EXPECT_EQ(first[1].frame, 150);
    EXPECT_EQ(first[2].kind, ScriptEvent::Kind::TouchEnded);
    EXPECT_EQ(first[2].frame, 153);
    EXPECT_EQ(first[2].id, 1);
    EXPECT_FLOAT_EQ(first[2].x, 648.0f);
    EXPECT_FLOAT_EQ(first[2].y, 154.0f);
    // The lift has no line of its own in the script, so it carries the line of the tap that made
    // it.
    EXPECT_EQ(first[2].line, 1u);
    ASSERT_TRUE(segments[0].wait);
    EXPECT_EQ(segments[0].wait->selector, ScriptWait::Selector::Scene);
    EXPECT_EQ(segments[0].wait->value, "UIBigLevelLayer");
    // A wait without a number gets the default limit; the later waits with 240 and 90 show a given
    // one.
    EXPECT_EQ(segments[0].wait->maxFrames, ScriptWait::kDefaultMaxFrames);
    EXPECT_EQ(segments[0].wait->line, 3u);

    const std::vector<ScriptEvent>& second = segments[1].events;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].kind, ScriptEvent::Kind::AutoplayOn);
    EXPECT_EQ(second[0].frame, 0);
    EXPECT_EQ(second[1].kind, ScriptEvent::Kind::Snapshot);
    EXPECT_EQ(second[1].file, "shots/chapter.png");
    EXPECT_EQ(second[1].frame, 7);
    ASSERT_TRUE(segments[1].wait);
    EXPECT_EQ(segments[1].wait->selector, ScriptWait::Selector::Text);
    // The value drops the quotes so it can be compared with text on screen, while shown keeps the
    // selector as it was written, without the frame limit.
    EXPECT_EQ(segments[1].wait->value, "Payment Failed");
    EXPECT_EQ(segments[1].wait->shown, "text=\"Payment Failed\"");
    EXPECT_EQ(segments[1].wait->maxFrames, 240);

    // Two waits in a row: a segment with nothing to do but wait.
    EXPECT_TRUE(segments[2].events.empty());
    ASSERT_TRUE(segments[2].wait);
    EXPECT_EQ(segments[2].wait->selector, ScriptWait::Selector::Frame);
    // A tab ends the selector here, and the carriage return after 90 is not taken as part of the
    // limit.
    EXPECT_EQ(segments[2].wait->value, "an_a.png");
    EXPECT_EQ(segments[2].wait->maxFrames, 90);
    ASSERT_TRUE(segments[3].wait);
    EXPECT_EQ(segments[3].wait->selector, ScriptWait::Selector::Node);
    EXPECT_EQ(segments[3].wait->value, "GeneralDialog");
    EXPECT_EQ(segments[3].wait->line, 8u);

    const std::vector<ScriptEvent>& last = segments[4].events;
    // The lines were written with frames 3, 1 and 9 and come out as 1, 3 and 9, so sorting works
    // in later segments too.
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[0].kind, ScriptEvent::Kind::TouchBegan);
    EXPECT_EQ(last[1].kind, ScriptEvent::Kind::AutoplayOff);
    EXPECT_EQ(last[2].kind, ScriptEvent::Kind::End);
    EXPECT_EQ(last[2].frame, 9);
    EXPECT_EQ(last[2].line, 11u);
    EXPECT_FALSE(segments[4].wait);
}

TEST(HostScript, AScriptEndingInAWaitHasNoEmptySegmentAfterIt) {
    std::vector<ScriptSegment> segments;
    std::string error;
    // The comment after the wait holds no event, so it does not open a second segment.
    ASSERT_TRUE(platform::parseHostScript("wait-for scene=A 5\n# done\n", segments, error)) << error;
    ASSERT_EQ(segments.size(), 1u);
    ASSERT_TRUE(segments[0].wait);
    EXPECT_EQ(segments[0].wait->maxFrames, 5);
    // An empty script still gives one segment, with no events and no wait. The vector still holds
    // the result of the parse above, so a size of 1 also shows that a parse replaces the contents
    // instead of adding to them.
    ASSERT_TRUE(platform::parseHostScript("", segments, error)) << error;
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_TRUE(segments[0].events.empty());
    EXPECT_FALSE(segments[0].wait);
}

TEST(HostScript, NamesTheLineOfABadCommandOrSelector) {
    // These messages are compared whole, so a change of wording in the parser has to be made here
    // as well. A wait's limit goes through the same number rules as an event's frame, which is why
    // "x" and "-4" give frame number messages. Zero is a valid frame for an event, yet as a limit
    // it is refused with a message of its own.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"1 tap 1 2", "script line 1: a touch takes ID X Y"},
        {"1 tap -1 2 3", "script line 1: a touch id is 0 to 1000"},
        {"1 dump now", "script line 1: \"dump\" takes nothing after it"},
        {"# x\n1 end 2", "script line 2: \"end\" takes nothing after it"},
        {"1 snapshot", "script line 1: a snapshot takes one FILE.png"},
        {"1 snapshot a.png b.png", "script line 1: a snapshot takes one FILE.png"},
        {"1 autoplay", "script line 1: autoplay takes on or off"},
        {"1 autoplay yes", "script line 1: autoplay takes on or off"},
        {"wait-for", "script line 1: wait-for takes a selector"},
        {"\nwait-for layer=UIStoreLayer", "script line 2: unknown selector \"layer=UIStoreLayer\" (scene=, node=, frame= or text=)"},
        {"wait-for UIStoreLayer", "script line 1: unknown selector \"UIStoreLayer\" (scene=, node=, frame= or text=)"},
        {"wait-for scene=", "script line 1: the selector \"scene=\" names nothing"},
        {"wait-for text=\"\"", "script line 1: the selector \"text=\"\"\" names nothing"},
        {"wait-for text=\"open", "script line 1: a quoted text ends with \""},
        {"wait-for text=\"a\"b", "script line 1: a space follows the quoted text"},
        {"wait-for scene=A 10 20", "script line 1: wait-for takes one selector and at most a frame limit"},
        {"wait-for scene=A x", "script line 1: a frame number is decimal digits"},
        {"wait-for scene=A 0", "script line 1: a wait's frame limit is 1 or more"},
        {"wait-for scene=A -4", "script line 1: a frame number is 0 or more"},
    };
    for (const auto& [text, message] : bad) {
        std::vector<ScriptSegment> segments;
        std::string error;
        EXPECT_FALSE(platform::parseHostScript(text, segments, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

TEST(HostResources, RefusesAFolderThatIsNotAResourcePack) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("host_resources_" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by a run that stopped early is cleared first; its
    // files could change the answers below.
    fs::remove_all(root);
    fs::create_directories(root / "empty");
    fs::create_directories(root / "partial/plist");
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // check. It is also the path for the last case, which exists but is not a folder.
    std::ofstream(root / "partial/res") << "x";
    std::ofstream(root / "partial/plist/dialog.plist") << "x";
    struct Case {
        std::string folder;
        std::string says;
    };
    // The partial folder holds plist/dialog.plist, so the message must leave that file out and
    // list the two that are absent, in one line.
    const Case cases[] = {
        {(root / "missing").string(), "does not exist"},
        {(root / "empty").string(), "is empty"},
        {(root / "partial").string(), "lacks fengmianzi5.png, plist/weaponSystem.plist"},
        {(root / "partial/res").string(), "does not exist"},  // a file is not a folder
    };
    for (const Case& c : cases) {
        const std::string said = platform::checkResourceFolder(c.folder);
        EXPECT_NE(said.find(c.folder), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << said;  // one line
    }
    // An empty answer means the folder can be used.
    EXPECT_EQ(platform::checkResourceFolder(testsupport::resourcesDir()), "");
    fs::remove_all(root);
}

}  // namespace
