// x264's presets and tunes: the settings a user thinks in ("slow, film"). Each
// is a list of x264 options, as `x264 --fullhelp` states them under
// "Presets:" (read from the x264 in use; a build that states none has current
// x264's, built in). Choosing one sets, through the option table
// (x264_options.h) and the corrections a typed value gets, every field that
// some preset or tune sets: to this one's value, else to x264's default, so
// that "slow" after "veryslow" is "slow". Fields no preset concerns (key
// frames, quantizer limits, VBV, threads, ...) keep the user's values.
// What no field holds (--rc-lookahead, --psy-rd, ...) the current lines leave
// to x264: they begin "--preset NAME --tune NAME" and write only the options
// whose fields differ from what the preset and tune set (the changes made by
// hand afterwards). The classic lines, for builds before presets, carry the
// fields alone.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/settings/settings.h"

namespace commands {

struct PresetDefinitions {
    // Each name with its options ("--ref 5 --subme 8 --trellis 2"), in x264's order.
    std::vector<std::pair<std::string, std::string>> presets, tunes;
    // The tunes of which one at a time may be used (x264's "psy tuning").
    std::vector<std::string> psy_tunes;
    const std::string* preset(const std::string& name) const;
    const std::string* tune(const std::string& name) const;
    bool is_psy(const std::string& tune) const;
};

// The definitions of current x264 (build 3095), built in.
const PresetDefinitions& builtin_presets();
// The definitions `x264 --fullhelp` states; nothing when it states none.
std::optional<PresetDefinitions> read_presets(const std::string& fullhelp);

// Why a preset and tunes cannot be used together, or nothing: an unknown
// name ("slowest is not one of ultrafast, superfast, ..."), or two psy tunes.
std::optional<std::string> preset_problem(const std::string& preset, const std::string& tunes,
                                          const PresetDefinitions& definitions);

// Chooses the preset (empty: none) and tunes (comma-separated; empty: none):
// the fields any preset or tune concerns are set from x264's defaults, the
// preset and the tunes, in that order, and corrected; `preset`, `tune` and
// `presetset` (the values those fields got, "key=value" by key) record it.
// Fields changed by hand since the last choice keep their values, unless a
// preset or tune chosen now, not kept from before, names them. What the fields cannot hold is
// returned
// ("--rc-lookahead 50", "--subme 10"), each once. With no preset and no tune,
// the record is cleared and nothing else changes.
std::vector<std::string> choose_preset(settings::Settings& s, const std::string& preset,
                                       const std::string& tunes,
                                       const PresetDefinitions& definitions);

// The tunes of a "tune" text ("film,fastdecode").
std::vector<std::string> split_tunes(const std::string& tunes);

// The fields changed by hand since the preset was chosen (their keys), and
// the words the window shows: "slow, film + 2 changes"; empty without one.
std::vector<std::string> changed_since_preset(const settings::Settings& s);
std::string preset_words(const settings::Settings& s);

// The options of an x264 line (the text after "x264.exe") with a preset in
// force in the current lines: "--preset P --tune T" first, then the options
// whose fields differ from what the preset set, or that no preset sets.
std::string options_under_preset(const settings::Settings& s, const std::string& options);

} // namespace commands
