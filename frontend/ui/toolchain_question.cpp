/*
 * Composes the messages about the external programs that job lines run. They cover a missing
 * x264.exe, queued lines whose x264 or ffmpeg is missing or of unknown build, an offer to change
 * the settings when the found x264 refuses what they produce, and refused options already in the
 * queue. toolchain_offer judges settings by building a sample job from a copy of them in
 * refused_by_sample. Each sample line is then checked against the build with
 * commands::refused_options, and refused_in_queue applies the same check to the queued lines.
 * add_new removes repeated options and joined turns lists into English.
 */
#include "frontend/ui/toolchain_question.h"

#include <algorithm>

#include "frontend/commands/job.h"
#include "frontend/commands/job_block.h"
#include "frontend/commands/text_parts.h"
#include "frontend/commands/x264_history.h"
#include "frontend/settings/ascii_case.h"
#include "frontend/settings/choices.h"
#include "frontend/settings/text_number.h"

namespace ui {

using settings::Settings;

namespace {

// The options of one line, each added once to those found before.
void add_new(std::vector<std::string>& found, const std::vector<std::string>& options) {
    // Keeps options in the order they are first seen and drops repeats, so a report names each
    // option once.
    for (const std::string& option : options)
        if (std::find(found.begin(), found.end(), option) == found.end()) found.push_back(option);
}

// The options that the lines of a job with these settings would carry and
// that the build refuses.
std::vector<std::string> refused_by_sample(Settings s, int build) {
    // The settings arrive by value, so these changes never reach the caller. The input's extension
    // follows direct_input, so the lines take the form they would have for a real input in that
    // mode.
    s.infile = settings::direct_input(s) ? "sample.mkv" : "sample.avs";
    s.outfile = "sample.mkv";
    s.statsname = "sample.stat";
    s.logname = "sample.txt";
    // With size mode, audio and muxing off, only the encoding lines remain, so only their options
    // are judged.
    s.sizemode = 0;
    s.aud = 0;
    s.muxer = settings::mux_none; // the passes alone
    // No input is measured: the sample has no target size.
    commands::JobList lines = commands::job_block(s, {});
    std::vector<std::string> refused;
    for (const std::string& line : lines) add_new(refused, commands::refused_options(line, build));
    return refused;
}

// Joins words in English. {"a"} gives "a", {"a","b"} gives "a and b", and {"a","b","c"} gives "a,
// b and c": ", " goes before each middle word and " and " before the last. An empty list gives "".
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    return text;
}

std::string described(const FoundX264& x264) {
    return "x264.exe (build " + std::to_string(x264.build) + ")";
}

} // namespace

std::string missing_x264_note(const std::string& program_folder) {
    return "No x264.exe was found. The jobs' lines run x264.exe by name: put it beside "
           "quorbel.exe (in " +
           program_folder + "), in its tools folder (" + program_folder +
           "tools\\) or in a folder of the search path, then start quorbel again.";
}

// A non-empty unknown_x264 names an x264 that was found but reports no build. It gets its own
// sentence in place of the not-found one, placed first and without the closing hint. The result is
// empty when every needed program is present.
std::string missing_program_in_queue(const commands::JobList& jobs, bool x264_found,
                                     bool ffmpeg_found, const std::string& unknown_x264) {
    int x264_lines = 0, ffmpeg_lines = 0;
    for (const std::string& line : jobs) {
        // Each bool adds 0 or 1. ffmpeg is counted only on audio lines that begin with
        // "@ffmpeg.exe".
        x264_lines += commands::runs_x264(line);
        ffmpeg_lines += commands::line_kind(line) == commands::LineKind::audio &&
                        commands::begins_with(line, "@ffmpeg.exe");
    }
    auto lines = [](int n) {
        return std::to_string(n) + (n == 1 ? " queued line" : " queued lines");
    };
    std::string text, unknown;
    if (!x264_found && x264_lines > 0) {
        if (unknown_x264.empty())
            text = "No x264.exe was found, which " + lines(x264_lines) + " run.";
        else
            unknown = unknown_x264 +
                      " does not say which build it is (its --version names none); " +
                      lines(x264_lines) + " run it.";
    }
    if (!ffmpeg_found && ffmpeg_lines > 0)
        text += (text.empty() ? "" : "\n") + std::string("No ffmpeg.exe was found, which ") +
                lines(ffmpeg_lines) + " run to decode the audio.";
    if (!text.empty())
        text += " Put the programs beside quorbel.exe, in its tools folder or on the search path.";
    // A newline goes between the two parts only when both are non-empty.
    return unknown + (unknown.empty() || text.empty() ? "" : "\n") + text;
}

// Each offer is a flag, a reason line and a change phrase. The dialect switch is offered only when
// the sample refuses something and the other dialect's sample refuses nothing. The thread change
// depends on that switch. With no change, the offer comes back as default-constructed. Otherwise
// the question is the reasons, a blank line, then the capitalized changes ending in "?", e.g.
// "Switch to the lines for X x264 and let x264 choose its threads?".
ToolchainOffer toolchain_offer(const Settings& s, const FoundX264& x264, bool avisynth_installed) {
    ToolchainOffer offer;
    std::string reasons;
    std::vector<std::string> changes;
    std::vector<std::string> refused = refused_by_sample(s, x264.build);
    Settings other = s;
    // Picks entry 0 of x264_dialects when the settings count as current x264, and entry 1
    // otherwise.
    other.x264cli = settings::x264_dialects[settings::current_x264(s) ? 0 : 1].name;
    if (!refused.empty() && refused_by_sample(other, x264.build).empty()) {
        offer.other_dialect = true;
        reasons += described(x264) + " in " + x264.path + " refuses " + joined(refused) +
                   ", which the " + s.x264cli + " x264 lines carry.\n";
        changes.push_back("switch to the lines for " + other.x264cli + " x264");
        if (settings::current_x264(other) && settings::integer_value(s.thr) == 1) {
            offer.own_threads = true;
            reasons += "The settings run x264 on one thread (--threads 1); current x264 builds "
                       "choose as many as the processor has.\n";
            changes.push_back("let x264 choose its threads");
        }
    }
    if (!settings::direct_input(s) && !avisynth_installed) {
        offer.direct_input = true;
        reasons += "AviSynth is not installed, so x264 cannot read the scripts that picked "
                   "inputs are wrapped into.\n";
        changes.push_back("let x264 open the inputs itself");
    }
    if (changes.empty()) return offer;
    if (commands::writes_no_mp4(x264.abilities))
        reasons += "It writes no MP4 files, so the outputs of picked inputs are named .mkv.\n";
    std::string change = joined(changes);
    // changes is non-empty here, so change has a first character.
    change[0] = settings::ascii_upper(change[0]);
    offer.question = reasons + "\n" + change + "?";
    return offer;
}

// Only lines that run x264 are counted. `lines` counts those with any refused option, and
// mp4_lines counts those writing a file whose extension is MP4 in any letter case. Example:
// "x264.exe (build N) refuses A and B, used in 2 of the 5 queued x264 lines." The result is empty
// when neither problem is found.
std::string refused_in_queue(const commands::JobList& jobs, const FoundX264& x264) {
    std::vector<std::string> refused;
    int lines = 0, x264_lines = 0, mp4_lines = 0;
    for (const std::string& line : jobs) {
        if (!commands::runs_x264(line)) continue;
        ++x264_lines;
        std::optional<std::string> written = commands::written_file(line);
        if (written && commands::upper(commands::extension(*written)) == "MP4") ++mp4_lines;
        std::vector<std::string> here = commands::refused_options(line, x264.build);
        if (here.empty()) continue;
        ++lines;
        add_new(refused, here);
    }
    const std::string of_all = " of the " + std::to_string(x264_lines) + " queued x264 lines";
    std::string text;
    if (!refused.empty())
        text = described(x264) + " refuses " + joined(refused) + ", used in " +
               std::to_string(lines) + of_all + ".";
    if (commands::writes_no_mp4(x264.abilities) && mp4_lines > 0)
        text += (text.empty() ? "" : "\n") + described(x264) + " writes no MP4 files, which " +
                std::to_string(mp4_lines) + of_all + " write.";
    return text;
}

} // namespace ui
