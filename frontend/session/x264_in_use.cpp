/*
 * Locates the x264 the scripts will call and derives what the front end needs from it. find_x264
 * looks for x264.exe in the program folder and its "tools" subfolder, takes the build from
 * `--version`, and takes the abilities from `known` when they fit that build, running `--help`
 * otherwise. preset_definitions and derived_output_extension both take the optional FoundX264 and
 * fall back to fixed values when it is absent.
 */
#include "frontend/session/x264_in_use.h"

namespace session {

std::optional<FoundX264> find_x264(platform::Tools& tools, const std::string& program_folder,
                                   const std::string& known) {
    std::optional<std::string> path =
        tools.find_program("x264.exe", {program_folder, program_folder + "tools\\"});
    if (!path) return std::nullopt;
    std::optional<std::string> output = tools.output_of(*path, "--version");
    // An x264 that runs but gives no output, or no readable build, is treated as not found.
    std::optional<int> build = output ? commands::x264_build(*output) : std::nullopt;
    if (!build) return std::nullopt;
    std::optional<commands::X264Abilities> abilities = commands::abilities_of(known, *build);
    if (!abilities) {
        std::optional<std::string> help = tools.output_of(*path, "--help");
        // When `--help` yields no output, the abilities are a default-constructed X264Abilities.
        abilities = help ? commands::x264_abilities(*help) : commands::X264Abilities{};
    }
    return FoundX264{*path, *build, *abilities};
}

commands::PresetDefinitions preset_definitions(platform::Tools& tools,
                                               const std::optional<FoundX264>& x264) {
    std::optional<std::string> help =
        x264 ? tools.output_of(x264->path, "--fullhelp") : std::nullopt;
    std::optional<commands::PresetDefinitions> stated =
        help ? commands::read_presets(*help) : std::nullopt;
    // The built-in presets are used when there is no x264, when `--fullhelp` gives no output, or
    // when read_presets finds nothing in it.
    return stated ? *stated : commands::builtin_presets();
}

std::string derived_output_extension(const std::optional<FoundX264>& x264) {
    // Without an x264 the extension is "mp4".
    return x264 && commands::writes_no_mp4(x264->abilities) ? "mkv" : "mp4";
}

} // namespace session
