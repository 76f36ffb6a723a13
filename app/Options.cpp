/*
 * Turns the command line into an Options value and refuses bad input with a one-line message
 * naming the option. Small validators check the form of single values while CLI11 parses; rules
 * that span several options, or that turn text into numbers, run in ParseOptions after the parse,
 * so they can rely on text the validators have accepted. ParseLevelRange and ParseTap therefore
 * serve twice, first as a test and then to fetch the values. The functions at the end check names
 * of levels and scenes, the last of them against the disk.
 */
#include "Options.h"

#include "ExitCode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace {

// Every validator's message follows the option's name: `--frames: expected a whole number ≥ 0, got "abc"`.
std::string Got(const std::string& value) { return ", got \"" + value + "\""; }

// A whole number of type T, at least `least`, written in digits alone.
template <typename T>
CLI::Validator WholeNumber(T least) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the reason for
    // refusal. The lambda holds a copy of `least`, since it runs during the parse, after this
    // function has returned.
    return CLI::Validator(
        [least](std::string& value) -> std::string {
            T number{};
            const char* end = value.data() + value.size();
            // from_chars skips no spaces and takes no plus sign, and it stops at the first
            // character that doesn't fit. For "12abc" `stop` points at the 'a' rather than the
            // end, so the text is refused; a number too large for T comes back as an error instead
            // of wrapping.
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
    // Just one minus is dropped: "--5" leaves "-5", and the remaining minus then fails the digit
    // test.
    if (text.starts_with('-')) text.remove_prefix(1);
    // The text is split at the first point only. "1.2.3" gives "1" and "2.3", and the second point
    // fails the digit test.
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // all_of is true for an empty part, which lets "2." and ".5" pass. The test for at least one
    // filled part is what refuses "", "-" and ".".
    return (!whole.empty() || !fraction.empty()) && digits(whole) && digits(fraction);
}

// A number in [least, most], as a plain decimal number; `expected` says what in the message. Read
// with strtof once the form is checked: not every standard library has a floating-point
// std::from_chars.
CLI::Validator Decimal(float least, float most, const char* expected) {
    return CLI::Validator(
        [=](std::string& value) -> std::string {
            // Text of the wrong form becomes NAN so that a single range test handles both kinds of
            // failure.
            const float number = IsPlainDecimal(value) ? std::strtof(value.c_str(), nullptr) : NAN;
            // The condition must stay a negated "inside the range": comparisons with NAN are
            // false, so `number < least || number > most` would let malformed text through. A
            // number too large for a float becomes infinity and fails the upper bound.
            if (!(number >= least && number <= most)) return std::string("expected ") + expected + Got(value);
            return "";
        },
        "");
}

// A pixel coordinate: a plain decimal number from 0 to 65536.
bool ParseCoordinate(std::string_view text, float& out) {
    // IsPlainDecimal allows a minus, so it is refused separately here; even "-0" does not pass.
    if (!IsPlainDecimal(text) || text.starts_with('-')) return false;
    out = std::strtof(std::string(text).c_str(), nullptr);
    // `out` is already written when a coordinate beyond the limit is refused, so it means
    // something only after true.
    return out <= 65536.0f;
}

// "N" (the middle of the screen) or "N@X,Y" (pixels from the top left), N a frame from 1.
std::optional<Tap> ParseTap(const std::string& value) {
    Tap tap;
    // Without an '@' this is npos, and substr(0, npos) below then takes the whole text as the
    // frame number.
    const size_t at = value.find('@');
    const std::string_view frame = std::string_view(value).substr(0, at);
    const auto [stop, error] = std::from_chars(frame.data(), frame.data() + frame.size(), tap.frame);
    if (frame.empty() || error != std::errc() || stop != frame.data() + frame.size() || tap.frame < 1)
        return std::nullopt;
    if (at == std::string::npos) return tap;
    const std::string_view place = std::string_view(value).substr(at + 1);
    // "120@30,40.5" gives frame 120, x 30 and y 40.5. With a second comma, as in "1@2,3,4", the y
    // text is "3,4", which is no plain decimal, so the tap is refused.
    const size_t comma = place.find(',');
    if (comma == std::string_view::npos || !ParseCoordinate(place.substr(0, comma), tap.x) ||
        !ParseCoordinate(place.substr(comma + 1), tap.y))
        return std::nullopt;
    // Cleared only after both coordinates have been read; a plain "N" returned earlier with the
    // field's default.
    tap.middle = false;
    return tap;
}

// One of a few words, spelt exactly.
CLI::Validator OneOf(std::initializer_list<std::string_view> words) {
    // The words are copied because the array behind an initializer_list ends with the calling
    // expression, while the validator runs later, during the parse.
    std::vector<std::string> list(words.begin(), words.end());
    std::string choices;
    // Joins the words for the message: with three of them the separators are "", ", " and " or ",
    // giving "info, warning or error"; with two, "good or poor".
    for (size_t i = 0; i < list.size(); ++i) choices += (i == 0 ? "" : i + 1 == list.size() ? " or " : ", ") + list[i];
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
    // ExtrasError means arguments that matched no option, so the line points to the help.
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) return what + " (see --help)\n";
    return what + "\n";
}

}  // namespace

// Returns nothing when the program should go on with `options`, otherwise the exit code to end
// with. CLI11 writes many values straight into `options` during the parse, so after a refusal it
// may be partly filled. The order is: declare the options, parse, then run the checks that need
// more than one value.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{"Element Run: steer the runner, gather Fire and Water, smash the boss into the wall."};
    // app.exit uses this function to word a parse error, so it has to be set before the parse
    // below can fail.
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
    auto* level =
        app.add_option(
               "--level", options.level,
               "Play the level scene content/PATH (scenes/NAME.json) beside the main scene, fresh from its file "
               "at every restart; the record and analytics of the run are thrown away")
            ->type_name("PATH")
            ->excludes(scene)
            ->excludes(dataDir);
    auto* screenshot =
        app.add_option("--screenshot", options.screenshot, "Write the last frame (see --frames) as PNG to FILE")
            ->type_name("FILE");
    // Kept as text during the parse and turned into options.taps afterwards, when --frames is
    // known too.
    std::vector<std::string> taps;
    auto* tapAt = app.add_option("--tap-at", taps,
                                 "Tap the middle of the screen at frame N (pressed in frame N, released in the next), "
                                 "or the point X,Y (pixels from the top left); may be given again; needs --frames "
                                 "beyond N")
                      ->type_name("N[@X,Y]")
                      ->check(CLI::Validator(
                          [](std::string& value) -> std::string {
                              // Only tests the form; the parsed tap is dropped here and read again
                              // after the parse.
                              if (ParseTap(value)) return "";
                              return value.find('@') == std::string::npos
                                         ? "expected a whole number ≥ 1" + Got(value)
                                         : "expected N@X,Y with N ≥ 1 and X, Y pixels from 0 to 65536" + Got(value);
                          },
                          ""));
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
    auto* record =
        app.add_option("--record", options.record, "Write the run's input, frame by frame, to FILE")->type_name("FILE");
    auto* replay = app.add_option("--replay", options.replay,
                                  "Play the input recorded in FILE again, without a window, from the saved record "
                                  "the recording started with (the player's own data is left alone)")
                       ->type_name("FILE");
    // An exclusion in CLI11 works in both directions, so a pair is stated on one side only:
    // --screenshot needs no matching line against --replay.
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
    // Stays text because its meaning depends on --bot and --curve, which may come later on the
    // command line.
    std::string levelsText;
    auto* levels =
        app.add_option("--levels", levelsText,
                       "With --bot: quit after N level ends, printing a line for each; with --curve: "
                       "play the first N levels of the build list (default: all), or levels A to B as the "
                       "main scene serves them (generated ones past the authored levels)")
            ->type_name("N|A-B")
            ->check(CLI::Validator(
                [](std::string& value) -> std::string {
                    int first = 0, last = 0;
                    if (ParseLevelRange(value, first, last)) return "";
                    // The search starts at the second character, so the minus of "-5" is not taken
                    // for a range's dash and the message asks for a whole number.
                    if (value.find('-', 1) == std::string::npos) return "expected a whole number ≥ 1" + Got(value);
                    return "expected a range A-B of level numbers from 1, A at most B, such as 13-62" + Got(value);
                },
                ""));
    bot->excludes(check)->excludes(report)->excludes(replay);
    auto* curve = app.add_option("--curve", options.curve,
                                 "Let the poor bot play the levels in order with seeds 1 to SEEDS, headless, and "
                                 "print per level the attempts per win and where along the run it died")
                      ->type_name("SEEDS")
                      ->check(WholeNumber(1));
    for (auto* other : {bot, check, report, record, replay, level, scene, screenshot, tapAt, dataDir})
        curve->excludes(other);
    // The validator refuses an empty text, so an empty string after the parse means the option was
    // not given.
    std::string generated;
    app.add_option("--generated", generated,
                   "With --check: also build and check generated levels A to B (or level N) with the main scene's "
                   "seed, printing each one's hash")
        ->type_name("A-B")
        ->needs(check)
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                int first = 0, last = 0;
                if (ParseLevelRange(value, first, last)) return "";
                return "expected a range of level numbers A-B such as 13-200" + Got(value);
            },
            ""));
    app.add_flag("--qa", options.qa, "Show the testers' overlays: the frames-per-second label and the level console");
    std::string logLevel = "info";
    app.add_option("--log-level", logLevel, "Lowest log level shown: info, warning or error")
        ->type_name("LEVEL")
        ->check(OneOf({"info", "warning", "error"}));
    // CallForHelp and CallForVersion derive from ParseError and must be caught before it, or
    // --help would end with kExitBadArguments. For these two app.exit prints the text and returns
    // 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for its printing alone; CLI11's own error number is dropped in favour of the
        // program's exit code.
        app.exit(e);
        return kExitBadArguments;
    }
    // The option has no validator, so its form and range are checked here. An empty text leaves
    // the width and height in `options` as they were.
    if (!window.empty()) {
        // Read as digits alone into a wide type, so a size beyond int range cannot wrap into range.
        long long w = 0, h = 0;
        const size_t x = window.find('x');
        // True only if the whole text is one number. "450x800x2" is split at the first 'x', and
        // the height "800x2" stops at the second one, so the size is refused.
        const auto side = [&](std::string_view text, long long& out) {
            const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), out);
            return !text.empty() && error == std::errc() && stop == text.data() + text.size();
        };
        if (x == std::string::npos || !side(std::string_view(window).substr(0, x), w) ||
            !side(std::string_view(window).substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "--window: expected WxH from 64x64 to 8192x8192 such as 450x800, got \"%s\"\n",
                         window.c_str());
            return kExitBadArguments;
        }
        // Both sides are between 64 and 8192 by now, so the narrowing to int loses nothing.
        options.windowWidth = static_cast<int>(w);
        options.windowHeight = static_cast<int>(h);
    }
    // OneOf has limited the text to three words, so the last branch stands for "info", which is
    // also the default.
    options.logLevel = logLevel == "error"     ? engine::LogLevel::Error
                       : logLevel == "warning" ? engine::LogLevel::Warning
                                               : engine::LogLevel::Info;
    // count() tells an option given with an empty name from one that was left out.
    for (const auto* file : {record, replay})
        if (file->count() > 0 && file->as<std::string>().empty()) {
            std::fprintf(stderr, "%s: expected a file name\n", file->get_name().c_str());
            return kExitBadArguments;
        }
    if (level->count() > 0 && options.level.empty()) {
        std::fprintf(stderr, "--level: expected a scene file such as scenes/level1.json\n");
        return kExitBadArguments;
    }
    // Checked by hand because CLI11's needs() would demand both options, while either one is
    // enough. A curve of 0 means --curve was not given, since its validator starts at 1.
    if (levels->count() > 0 && options.bot.empty() && options.curve == 0) {
        std::fprintf(stderr, "--levels: needs --bot or --curve\n");
        return kExitBadArguments;
    }
    if (levels->count() > 0) {
        int first = 1, last = 1;
        // The result can be ignored: the option's validator has already accepted this text with
        // the same function.
        ParseLevelRange(levelsText, first, last);
        if (levelsText.find('-') != std::string::npos && options.curve == 0) {
            std::fprintf(stderr, "--levels: a range A-B needs --curve\n");
            return kExitBadArguments;
        }
        // "N" alone is a count of levels from the first.
        options.levelRange = levelsText.find('-') != std::string::npos;
        // For "5" ParseLevelRange sets both ends to 5, so the first level is put back to 1 and
        // levels 1 to 5 are meant. For "13-62" the first level is 13 and `levels` holds 62, the
        // last level rather than a count.
        options.firstLevel = options.levelRange ? first : 1;
        options.levels = last;
    }
    // Unlike in --levels, a single number here means that one level: "15" gives first and last 15.
    if (!generated.empty()) ParseLevelRange(generated, options.generatedFirst, options.generatedLast);
    for (const std::string& value : taps) {
        // Dereferencing is sound because the validator let through only text that ParseTap can
        // read.
        options.taps.push_back(*ParseTap(value));
        // A tap is released in the frame after its press, so a tap at frame 10 needs --frames 11
        // or more. The comparison also refuses --frames 0, the endless run, because tap frames
        // start at 1.
        if (options.frames <= options.taps.back().frame) {
            std::fprintf(stderr, "--tap-at: needs --frames greater than the tap's frame\n");
            return kExitBadArguments;
        }
    }
    if (!options.scene.empty() && !IsSceneName(options.scene)) {
        std::fprintf(stderr, "--scene: expected a scene name such as 'demo', got '%s'\n", options.scene.c_str());
        return kExitBadArguments;
    }
    return std::nullopt;
}

namespace {
// A whole number from 1 to the largest int, in digits alone.
std::optional<int> LevelNumber(std::string_view text) {
    // A minus is read by from_chars into an int, so "-3" is refused by the lower bound;
    // "2147483648" is refused as out of range.
    int number = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || number < 1) return std::nullopt;
    return number;
}
}  // namespace

// "generated:13" gives 13. Nothing is returned both for a missing prefix and for a bad number such
// as "generated:" or "generated:0", so the caller can't tell the two apart.
std::optional<int> GeneratedLevelNumber(const std::string& level) {
    constexpr std::string_view prefix = "generated:";
    if (!level.starts_with(prefix)) return std::nullopt;
    return LevelNumber(std::string_view(level).substr(prefix.size()));
}

// Reads "A-B", or "N" as the range N to N. Both outputs are written only on success, so a caller's
// defaults survive a refusal. The split is at the first dash: "-5" has an empty first half and
// "1--3" a second half of "-3", and both are refused, as is "62-13".
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    const std::optional<int> a = LevelNumber(std::string_view(text).substr(0, dash));
    const std::optional<int> b = dash == std::string::npos ? a : LevelNumber(std::string_view(text).substr(dash + 1));
    if (!a || !b || *a > *b) return false;
    first = *a;
    last = *b;
    return true;
}

// Refusing separators and dots keeps the name a single plain part, so "../demo" and "demo.json"
// both fail. The explicit length 4 is needed to make the NUL part of the searched set; without it
// the view would end before it.
bool IsSceneName(const std::string& name) {
    // A NUL would end the file name early: "demo\0x" would open scenes/demo.
    return !name.empty() && name.find_first_of(std::string_view("/\\.\0", 4)) == std::string::npos;
}

// Turns a level path into one relative to the content folder, with links resolved. The text is
// checked first, then the disk. On failure `error` holds the message and nothing is returned; on
// success `error` is left untouched.
std::optional<std::string> ContentFilePath(const std::filesystem::path& contentFolder, const std::string& level,
                                           std::string& error) {
    namespace fs = std::filesystem;
    const fs::path relative(level);
    // An absolute path has to go before the join below, because `root / relative` would discard
    // the root for it.
    if (level.empty() || relative.is_absolute()) {
        error = "expected a path inside the content folder such as scenes/level1.json, got '" + level + "'";
        return std::nullopt;
    }
    // Compares whole parts, so a name like "..a" passes, while "scenes/../scenes/a.json" is
    // refused even though it would end up inside.
    for (const fs::path& part : relative)
        if (part == "..") {
            error = "'" + level + "' leaves the content folder";
            return std::nullopt;
        }
    std::error_code ec;
    // The root is resolved as well as the file, since the comparison below works on the text of
    // the paths and a link in the folder's own path would make them differ.
    const fs::path root = fs::canonical(contentFolder, ec);
    // Skipped if the root failed, because a second call would overwrite the first error in `ec`.
    const fs::path file = ec ? fs::path() : fs::canonical(root / relative, ec);
    if (ec || !fs::is_regular_file(file)) {
        error = "no scene file '" + level + "' in the content folder " + contentFolder.string();
        return std::nullopt;
    }
    // A link inside the folder may point out of it.
    const fs::path inside = file.lexically_relative(root);
    // The relative path is empty when none can be formed between the two, and that test must come
    // first, before begin() is dereferenced. A file outside the root gives a path that starts with
    // "..".
    if (inside.empty() || *inside.begin() == "..") {
        error = "'" + level + "' leads out of the content folder " + contentFolder.string();
        return std::nullopt;
    }
    // Uses forward slashes on every platform. If the file is a link to another one inside the
    // folder, the target's path is returned, not the one given.
    return inside.generic_string();
}
