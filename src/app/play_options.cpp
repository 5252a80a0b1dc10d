/*
 * Turns the arguments after "play" into PlayOptions in two passes: the loop reads each option and
 * checks its own value, then the checks below it refuse combinations that do not go together. The
 * data folder is worked out last, once the rest is accepted. The first mistake sets the error and
 * returns false, with the options possibly half filled, so a caller should use them only on true.
 */
#include "app/play_options.h"

#include "app/data_dir.h"
#include "platform/render/quality_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

// The whole text must be the number: "60x" stops before the end and fails, as do empty text, a
// leading plus or space, and a value too large for int. A minus sign is accepted, so callers check
// the range themselves.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* const kPlayUsage =
    "usage: gridlock play [--windowed] [--size WxH] [--data-dir DIR] [--content DIR] [--scene NAME]\n"
    "                     [--quality Low|Medium|High] [--headless --frames N [--screenshot FILE [--at-frame "
    "K]]]\n"
    "                     [--record FILE]\n"
    "       gridlock play --replay FILE [--windowed] [--size WxH] [--headless] [--data-dir DIR] [--content "
    "DIR]\n";

bool ParsePlayOptions(int argc, char** argv, PlayOptions& o, std::string& error) {
    // Records that --scene was typed, whatever its value, for the --replay check.
    bool sceneGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // Whatever comes next is taken, even if it begins with dashes.
        const auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--windowed") {
            o.windowed = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            // "1280x720" splits at index 4 into 1280 and 720. "1280x720x2" fails because "720x2"
            // is not a whole number, and a capital X is not a separator.
            const size_t x = v.find('x');
            if (x == std::string_view::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 16384 ||
                o.height > 16384) {
                error = "--size wants WIDTHxHEIGHT in pixels (16..16384), got " + std::string(v);
                return false;
            }
            o.sizeGiven = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (arg == "--content") {
            if (!value(v)) return false;
            o.contentDir = v;
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
            sceneGiven = true;
        } else if (arg == "--quality") {
            if (!value(v)) return false;
            const auto& names = platform::QualitySettings::names();
            const auto named = std::find(names.begin(), names.end(), v);
            if (named == names.end()) {
                error = "--quality wants Low, Medium or High, got " + std::string(v);
                return false;
            }
            // The level is kept as its position in names(). Position 0 is a real level, so "not
            // given" is a negative number and the tests use >= 0.
            o.quality = static_cast<int>(named - names.begin());
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseInt(v, o.frames) || o.frames < 1) {
                error = "--frames wants a positive whole number, got " + std::string(v);
                return false;
            }
        } else if (arg == "--record") {
            if (!value(v)) return false;
            o.record = v;
        } else if (arg == "--replay") {
            if (!value(v)) return false;
            o.replay = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (arg == "--at-frame") {
            if (!value(v)) return false;
            if (!ParseInt(v, o.atFrame) || o.atFrame < 1) {
                error = "--at-frame wants a positive whole number, got " + std::string(v);
                return false;
            }
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    // A replay brings its own frame count, so a headless one skips the --frames demand in the else
    // branch.
    if (!o.replay.empty()) {
        // The recording decides the scene, the seed, the saved values and how many frames there are.
        if (!o.record.empty() || o.frames || !o.screenshot.empty() || o.quality >= 0 || sceneGiven) {
            error =
                "--replay plays the recording's own run: --scene, --quality, --frames, --screenshot and "
                "--record do not go with it";
            return false;
        }
    } else if (o.headless && o.frames == 0) {
        error = "--headless needs --frames N";
        return false;
    }
    // From here on, a run with a window has no frame count and no screenshot.
    if (!o.headless && (o.frames || !o.screenshot.empty())) {
        error = "--frames and --screenshot go with --headless";
        return false;
    }
    // This also refuses --at-frame with --replay, since a replay has no screenshot by now.
    if (o.atFrame && o.screenshot.empty()) {
        error = "--at-frame goes with --screenshot";
        return false;
    }
    // Frames count from 1: with --frames 60, --at-frame 60 is the last one allowed and 61 is
    // refused.
    if (o.atFrame > o.frames && o.headless) {
        error = "--at-frame " + std::to_string(o.atFrame) + " is after the last frame";
        return false;
    }
    // The environment is read only when --data-dir was not given or was empty, so a run that names
    // its folder works without HOME or an account.
    if (o.dataDir.empty()) {
        std::optional<std::string> chosen = ChooseDataDir(ReadDataDirSources());
        if (!chosen) {
            error =
                "no data folder: neither XDG_DATA_HOME nor HOME is set and the account has no home folder; "
                "give one with --data-dir DIR";
            return false;
        }
        o.dataDir = *chosen;
    }
    return true;
}

}  // namespace app
