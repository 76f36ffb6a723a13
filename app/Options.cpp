#include "Options.h"

#include <cstdio>

#include <CLI/CLI.hpp>

std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{"Element Run: steer the runner, gather Fire and Water, smash the boss into the wall."};
    app.set_version_flag("--version", std::string("element-run ") + ELEMENT_RUN_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window (tests, the bot, benchmarks)");
    app.add_option("--frames", options.frames, "Stop after N frames (0: run until quit)")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", options.fixedDt, "Frame time in seconds for headless runs")
        ->check(CLI::Range(0.0001f, 1.0f));
    auto* dataDir = app.add_option("--data-dir", options.dataDir, "Folder for the saved record and analytics (default: per-user data folder)");
    app.add_option("--content", options.contentDir, "Content folder (default: the one next to the sources)");
    auto* scene = app.add_option("--scene", options.scene, "Open content/scenes/NAME.json instead of the main scene");
    auto* level = app.add_option("--level", options.level,
                   "Play the level scene content/PATH (scenes/NAME.json) beside the main scene, fresh from its file "
                   "at every restart; the record and analytics of the run are thrown away")
        ->excludes(scene)
        ->excludes(dataDir);
    auto* screenshot =
        app.add_option("--screenshot", options.screenshot, "Write the last frame (see --frames) as PNG to FILE");
    auto* tapAt = app.add_option("--tap-at", options.tapAt,
                                 "Tap the middle of the screen at frame N (pressed in frame N, released in the next); "
                                 "needs --frames beyond N")
                      ->check(CLI::PositiveNumber);
    std::string window;
    app.add_option("--window", window, "Window size WxH (default 450x800)");
    auto* check = app.add_flag("--check", options.check,
                               "Check every scene, prefab and the build list of the content folder without running "
                               "them; print every error (exit 3) or a summary");
    auto* report = app.add_flag("--report", options.report,
                                "Print the level starts, completions, failures and win rates from the analytics "
                                "log in the data folder");
    auto* record = app.add_option("--record", options.record, "Write the run's input, frame by frame, to FILE");
    auto* replay = app.add_option("--replay", options.replay,
                                  "Play the input recorded in FILE again, without a window, from the saved record "
                                  "the recording started with (the player's own data is left alone)");
    replay->excludes(screenshot)->excludes(tapAt);
    check->excludes(report)->excludes(record)->excludes(replay)->excludes(level)->excludes(scene);
    report->excludes(record)->excludes(replay)->excludes(level);
    replay->excludes(record)->excludes(scene)->excludes(level)->excludes(dataDir);
    auto* bot = app.add_option("--bot", options.bot, "Let the built-in player play: good or poor")
        ->check(CLI::IsMember({"good", "poor"}));
    app.add_option("--seed", options.seed, "Seed of the bot's choices (default 1)")->needs(bot);
    app.add_option("--levels", options.levels, "With --bot: quit after N level ends, printing a line for each")
        ->check(CLI::PositiveNumber)
        ->needs(bot);
    bot->excludes(check)->excludes(report)->excludes(replay);
    std::string logLevel = "info";
    app.add_option("--log-level", logLevel, "Lowest log level shown: info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "--window: expected WxH such as 450x800, got '%s'\n", window.c_str());
            return 2;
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
            return 2;
        }
    if (level->count() > 0 && options.level.empty()) {
        std::fprintf(stderr, "--level: expected a scene file such as scenes/level1.json\n");
        return 2;
    }
    if (options.tapAt > 0 && options.frames <= options.tapAt) {
        std::fprintf(stderr, "--tap-at: needs --frames greater than the tap's frame\n");
        return 2;
    }
    if (!options.scene.empty() && !IsSceneName(options.scene)) {
        std::fprintf(stderr, "--scene: expected a scene name such as 'demo', got '%s'\n", options.scene.c_str());
        return 2;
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
