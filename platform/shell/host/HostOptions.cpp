#include "HostOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace platform {
namespace {

enum class Read { Ok, Bad, TooLarge };

// Decimal digits only (an optional leading "-"): no hexadecimal, no "+", no spaces.
Read readInt(std::string_view text, int64_t& value) {
    if (text.empty()) return Read::Bad;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ptr != end) return Read::Bad;
    if (result.ec == std::errc::result_out_of_range) return Read::TooLarge;
    return result.ec == std::errc() ? Read::Ok : Read::Bad;
}

bool parseInt(std::string_view text, int64_t& value) {
    return readInt(text, value) == Read::Ok;
}

// Decimal notation only: hexadecimal floats, infinities and NaN are refused.
bool parseFloat(std::string_view text, float& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    float parsed = 0.0f;
    const auto result = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// "--frames"/"--dump-at" and the script's frame column: a count of 0 or more that fits.
bool readFrame(std::string_view text, int64_t& value, std::string& why) {
    switch (readInt(text, value)) {
        case Read::TooLarge:
            why = "frame number too large";
            return false;
        case Read::Bad:
            why = "a frame number is decimal digits";
            return false;
        case Read::Ok:
            break;
    }
    if (value < 0) {
        why = "a frame number is 0 or more";
        return false;
    }
    return true;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

const char* hostUsage() {
    return "usage: run.sh [options]\n"
           "  --frames N         run N frames (default: until closed with Ctrl-C or SIGTERM, or until the\n"
           "                     game ends itself); closing runs the game's teardown, which saves\n"
           "  --fast             do not pace frames at 60 per second of wall time\n"
           "  --writable DIR     the game's writable folder (default: under the user's data folder)\n"
           "  --device-id ID     the device id the shell reports (default: one kept in the shell's folder)\n"
           "  --backend URL      the back-end's address (default: none, offline)\n"
           "  --script FILE      scripted input, one event a line:\n"
           "                       FRAME touch-began|touch-moved|touch-ended ID X Y   (design coordinates)\n"
           "                       FRAME background|foreground|context-lost\n"
           "  --dump-at FRAME    print the running scene's tree after that frame (repeatable)\n"
           "  --snapshot-at FRAME FILE.png\n"
           "                     draw the running scene after that frame into an 800 x 480 PNG (repeatable)\n"
           "  --snapshot-outlines  outline every node's box with its class name in the snapshots\n"
           "  --resources DIR    the packaged resources\n"
           "  --level D C L      after the boot, skip the menus and load that level (indexes from 0:\n"
           "                     difficulty 0-2, chapter 0-5, level 0-7; one map per chapter and level)\n"
           "  --autoplay         play the --level battle to its win or loss, then print one line\n"
           "                     \"battle: level=D-C-L result=won|lost frames=N hits=H\" and exit; the clock\n"
           "                     is fixed and stepped a frame at a time; a battle still on after --frames\n"
           "                     (default 108000) is an error\n"
           "  --seed N           the random seed of an --autoplay run (0 to 4294967295, default 1)\n"
           "  --store cancel|complete\n"
           "                     how the stand-in store answers a purchase (default: cancel, no goods)\n"
           "  --verbose          print the debug lines of the log too\n"
           "Frames count from 0; events of frame F are delivered before frame F runs.\n";
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    bool seeded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // The next value as a frame number, with the option named in the refusal.
        auto frameValue = [&](int64_t& frame) {
            std::string text;
            if (!value(text)) return false;
            std::string why;
            if (readFrame(text, frame, why)) return true;
            error = arg + ": " + why + ", not \"" + text + "\"";
            return false;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--frames" || arg == "--dump-at") {
            int64_t frame = 0;
            if (!frameValue(frame)) return false;
            if (arg == "--frames") {
                options.frames = frame;
            } else {
                options.dumpAt.insert(frame);
            }
        } else if (arg == "--snapshot-at") {
            int64_t frame = 0;
            if (!frameValue(frame)) return false;
            std::string file;
            if (!value(file) || file.empty()) {
                error = "--snapshot-at needs a frame and a file name";
                return false;
            }
            options.snapshotAt[frame].push_back(file);
        } else if (arg == "--snapshot-outlines") {
            options.snapshotOutlines = true;
        } else if (arg == "--writable") {
            if (!value(options.writable)) return false;
            if (options.writable.empty()) {
                error = "--writable needs a folder";
                return false;
            }
        } else if (arg == "--device-id") {
            if (!value(text)) return false;
            options.deviceId = text;  // may be empty on purpose: the device sign-in then fails at once
        } else if (arg == "--backend") {
            if (!value(options.backend)) return false;
        } else if (arg == "--resources") {
            if (!value(options.resources)) return false;
        } else if (arg == "--store") {
            if (!value(text)) return false;
            if (text != "cancel" && text != "complete") {
                error = "--store is \"cancel\" or \"complete\", not \"" + text + "\"";
                return false;
            }
            options.store = text;
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--level") {
            static constexpr int64_t kLimits[3] = {3, 6, 8};  // difficulties, chapters, levels
            std::string picked;
            for (int k = 0; k < 3; ++k) {
                int64_t index = 0;
                if (i + 1 >= args.size() || !parseInt(args[i + 1], index) || index < 0 ||
                    index >= kLimits[k]) {
                    error = "--level needs a difficulty (0-2), a chapter (0-5) and a level (0-7)";
                    return false;
                }
                picked += (k ? " " : "") + args[++i];
            }
            options.level = picked;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--seed") {
            int64_t seed = 0;
            if (!value(text)) return false;
            if (!parseInt(text, seed) || seed < 0 || seed > 4294967295LL) {
                error = "--seed needs a number from 0 to 4294967295, not \"" + text + "\"";
                return false;
            }
            options.seed = static_cast<uint32_t>(seed);
            seeded = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    if (options.autoplay && options.level.empty()) {
        error = "--autoplay needs --level D C L";
        return false;
    }
    if (seeded && !options.autoplay) {
        error = "--seed is for --autoplay runs";
        return false;
    }
    if (options.autoplay && options.frames < 0) options.frames = HostOptions::kAutoplayFrames;
    if (options.writable.empty()) options.writable = defaultWritableFolder();
    return true;
}

bool parseHostScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
    events.clear();
    size_t lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        const auto w = words(line);
        if (w.empty() || w[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        ScriptEvent event;
        if (std::string why; !readFrame(w[0], event.frame, why)) return fail(why);
        if (w.size() < 2) return fail("an event follows the frame");
        const std::string_view kind = w[1];
        if (kind == "touch-began" || kind == "touch-moved" || kind == "touch-ended") {
            event.kind = kind == "touch-began"   ? ScriptEvent::Kind::TouchBegan
                         : kind == "touch-moved" ? ScriptEvent::Kind::TouchMoved
                                                 : ScriptEvent::Kind::TouchEnded;
            int64_t id = 0;
            if (w.size() != 5) return fail("a touch takes ID X Y");
            if (!parseInt(w[2], id) || id < 0 || id > 1000) return fail("a touch id is 0 to 1000");
            if (!parseFloat(w[3], event.x) || !parseFloat(w[4], event.y)) return fail("X and Y are numbers");
            event.id = static_cast<int>(id);
        } else if (kind == "background" || kind == "foreground" || kind == "context-lost") {
            if (w.size() != 2) return fail("\"" + std::string(kind) + "\" takes nothing after it");
            event.kind = kind == "background"   ? ScriptEvent::Kind::Background
                         : kind == "foreground" ? ScriptEvent::Kind::Foreground
                                                : ScriptEvent::Kind::ContextLost;
        } else {
            return fail("unknown event \"" + std::string(kind) + "\"");
        }
        events.push_back(event);
        if (end == text.size()) break;
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

const char* const kBootResources[7] = {
    "fengmianzi5.png",          "res",
    "plist/weaponSystem.plist", "plist/skillUpdate.plist",
    "plist/enemyInfo.plist",    "plist/chinese.plist",
    "plist/dialog.plist",
};

std::string checkResourceFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string shown = folder.empty() ? std::string(".") : folder;
    const fs::path root = folder.empty() ? fs::path(".") : fs::path(folder);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "the resource folder " + shown + " does not exist";
    if (fs::directory_iterator(root, ec) == fs::directory_iterator()) {
        return ec ? "the resource folder " + shown + " cannot be read: " + ec.message()
                  : "the resource folder " + shown + " is empty";
    }
    std::string missing;
    for (const char* name : kBootResources) {
        if (!fs::is_regular_file(root / name, ec))
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (missing.empty()) return std::string();
    return "the resource folder " + shown + " is not a resource pack: it lacks " + missing;
}

std::string defaultWritableFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/emberfold";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/emberfold";
    return "emberfold-data";
}

}  // namespace platform
