#include "Options.h"

#include "ExitCode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace {

// Every validator's message follows the option's name: `--frames: expected a whole number ≥ 0, got "abc"`.
std::string Got(const std::string& value) { return ", got \"" + value + "\""; }

// A whole number of type T, at least `least`, written in digits alone.
template <typename T>
CLI::Validator WholeNumber(T least) {
    return CLI::Validator(
        [least](std::string& value) -> std::string {
            T number{};
            const char* end = value.data() + value.size();
            const auto [stop, error] = std::from_chars(value.data(), end, number);
            if (value.empty() || error != std::errc() || stop != end || number < least)
                return "expected a whole number ≥ " + std::to_string(least) + Got(value);
            return "";
        },
        "");
}

// An optional minus, digits and an optional fraction ("2", "0.5", ".5", "2."): no sign, exponent,
// space, hex, infinity or NaN.
bool IsPlainDecimal(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return (!whole.empty() || !fraction.empty()) && digits(whole) && digits(fraction);
}

// A number in [least, most], as a plain decimal number; `expected` says what in the message. Read
// with strtof once the form is checked: not every standard library has a floating-point
// std::from_chars.
CLI::Validator Decimal(float least, float most, const char* expected) {
    return CLI::Validator(
        [=](std::string& value) -> std::string {
            const float number = IsPlainDecimal(value) ? std::strtof(value.c_str(), nullptr) : NAN;
            if (!(number >= least && number <= most)) return std::string("expected ") + expected + Got(value);
            return "";
        },
        "");
}

// One of a few words, spelt exactly.
CLI::Validator OneOf(std::initializer_list<std::string_view> words) {
    std::vector<std::string> list(words.begin(), words.end());
    std::string choices;
    for (size_t i = 0; i < list.size(); ++i)
        choices += (i == 0 ? "" : i + 1 == list.size() ? " or " : ", ") + list[i];
    return CLI::Validator(
        [list, choices](std::string& value) -> std::string {
            for (const std::string& word : list)
                if (value == word) return "";
            return "expected " + choices + Got(value);
        },
        "");
}

// One line for a command line the parser refuses.
std::string FailureLine(const CLI::App*, const CLI::Error& e) {
    const std::string what = e.what();
    // CLI11 words an option given without its value as "--frames: 1 required N missing".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && what.ends_with(" missing"))
        return what.substr(0, what.find(':')) + ": expected a value after it\n";
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) return what + " (see --help)\n";
    return what + "\n";
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{"Element Run: steer the runner, gather Fire and Water, smash the boss into the wall."};
    app.failure_message(FailureLine);
    app.set_version_flag("--version", std::string("element-run ") + ELEMENT_RUN_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window (tests, the bot, benchmarks)");
    app.add_option("--frames", options.frames, "Stop after N frames (0: run until quit)")
        ->type_name("N")
        ->check(WholeNumber(0L));
    app.add_option("--fixed-dt", options.fixedDt, "Frame time in seconds for headless runs")
        ->type_name("S")
        ->check(Decimal(0.0001f, 1.0f, "seconds from 0.0001 to 1"));
    auto* dataDir = app.add_option("--data-dir", options.dataDir,
                                   "Folder for the saved record and analytics (default: per-user data folder)")
                        ->type_name("DIR");
    app.add_option("--content", options.contentDir,
                   "Content folder (default: the installed game's share/element-run, or the source tree's content)")
        ->type_name("DIR");
    auto* scene = app.add_option("--scene", options.scene, "Open content/scenes/NAME.json instead of the main scene")
                      ->type_name("NAME");
    auto* level = app.add_option("--level", options.level,
                   "Play the level scene content/PATH (scenes/NAME.json) beside the main scene, fresh from its file "
                   "at every restart; the record and analytics of the run are thrown away")
        ->type_name("PATH")
        ->excludes(scene)
        ->excludes(dataDir);
    auto* screenshot =
        app.add_option("--screenshot", options.screenshot, "Write the last frame (see --frames) as PNG to FILE")
            ->type_name("FILE");
    auto* tapAt = app.add_option("--tap-at", options.tapAt,
                                 "Tap the middle of the screen at frame N (pressed in frame N, released in the next); "
                                 "needs --frames beyond N")
                      ->type_name("N")
                      ->check(WholeNumber(1L));
    std::string window;
    app.add_option("--window", window, "Window size WxH (default 450x800)")->type_name("WxH");
    app.add_option("--render-scale", options.renderScale,
                   "Draw the scene at this fraction of the window's resolution, from 0.25 to 1, and stretch it "
                   "(default: 1, lowered automatically while frames run long; 1 with --screenshot)")
        ->type_name("S")
        ->check(Decimal(0.25f, 1.0f, "a fraction from 0.25 to 1"));
    auto* check = app.add_flag("--check", options.check,
                               "Check every scene, prefab and the build list of the content folder without running "
                               "them; print every error (exit 3) or a summary");
    auto* report = app.add_flag("--report", options.report,
                                "Print the level starts, completions, failures and win rates from the analytics "
                                "log in the data folder");
    auto* record = app.add_option("--record", options.record, "Write the run's input, frame by frame, to FILE")
                       ->type_name("FILE");
    auto* replay = app.add_option("--replay", options.replay,
                                  "Play the input recorded in FILE again, without a window, from the saved record "
                                  "the recording started with (the player's own data is left alone)")
                      ->type_name("FILE");
    replay->excludes(screenshot)->excludes(tapAt);
    check->excludes(report)->excludes(record)->excludes(replay)->excludes(level)->excludes(scene);
    report->excludes(record)->excludes(replay)->excludes(level);
    replay->excludes(record)->excludes(scene)->excludes(level)->excludes(dataDir);
    auto* bot = app.add_option("--bot", options.bot, "Let the built-in player play: good or poor")
        ->type_name("good|poor")
        ->check(OneOf({"good", "poor"}));
    app.add_option("--seed", options.seed, "Seed of the bot's choices (default 1)")
        ->type_name("N")
        ->check(WholeNumber(std::uint64_t{0}))
        ->needs(bot);
    app.add_option("--levels", options.levels, "With --bot: quit after N level ends, printing a line for each")
        ->type_name("N")
        ->check(WholeNumber(1))
        ->needs(bot);
    bot->excludes(check)->excludes(report)->excludes(replay);
    std::string logLevel = "info";
    app.add_option("--log-level", logLevel, "Lowest log level shown: info, warning or error")
        ->type_name("LEVEL")
        ->check(OneOf({"info", "warning", "error"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitBadArguments;
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "--window: expected WxH from 64x64 to 8192x8192 such as 450x800, got \"%s\"\n",
                         window.c_str());
            return kExitBadArguments;
        }
        options.windowWidth = w;
        options.windowHeight = h;
    }
    options.logLevel = logLevel == "error" ? engine::LogLevel::Error
                       : logLevel == "warning" ? engine::LogLevel::Warning
                                               : engine::LogLevel::Info;
    for (const auto* file : {record, replay})
        if (file->count() > 0 && file->as<std::string>().empty()) {
            std::fprintf(stderr, "%s: expected a file name\n", file->get_name().c_str());
            return kExitBadArguments;
        }
    if (level->count() > 0 && options.level.empty()) {
        std::fprintf(stderr, "--level: expected a scene file such as scenes/level1.json\n");
        return kExitBadArguments;
    }
    if (options.tapAt > 0 && options.frames <= options.tapAt) {
        std::fprintf(stderr, "--tap-at: needs --frames greater than the tap's frame\n");
        return kExitBadArguments;
    }
    if (!options.scene.empty() && !IsSceneName(options.scene)) {
        std::fprintf(stderr, "--scene: expected a scene name such as 'demo', got '%s'\n", options.scene.c_str());
        return kExitBadArguments;
    }
    return std::nullopt;
}

bool IsSceneName(const std::string& name) { return !name.empty() && name.find_first_of("/\\.") == std::string::npos; }

std::optional<std::string> ContentFilePath(const std::filesystem::path& contentFolder, const std::string& level,
                                           std::string& error) {
    namespace fs = std::filesystem;
    const fs::path relative(level);
    if (level.empty() || relative.is_absolute()) {
        error = "expected a path inside the content folder such as scenes/level1.json, got '" + level + "'";
        return std::nullopt;
    }
    for (const fs::path& part : relative)
        if (part == "..") {
            error = "'" + level + "' leaves the content folder";
            return std::nullopt;
        }
    std::error_code ec;
    const fs::path root = fs::canonical(contentFolder, ec);
    const fs::path file = ec ? fs::path() : fs::canonical(root / relative, ec);
    if (ec || !fs::is_regular_file(file)) {
        error = "no scene file '" + level + "' in the content folder " + contentFolder.string();
        return std::nullopt;
    }
    // A link inside the folder may point out of it.
    const fs::path inside = file.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") {
        error = "'" + level + "' leads out of the content folder " + contentFolder.string();
        return std::nullopt;
    }
    return inside.generic_string();
}
