/*
 * Reads what an x264 build can do from its own output: the build number from its version text, the
 * input and output abilities from its help text, and which options of a script line that build
 * refuses. The abilities can be written to a one-line text and read back, but only for the same
 * build number. An ability the help never states counts as present; only one stated as "no" takes
 * it away.
 */
#include "frontend/commands/x264_history.h"

#include <algorithm>

#include "frontend/commands/job.h"
#include "frontend/commands/text_parts.h"
#include "frontend/commands/x264_options.h"

namespace commands {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Returns the digits after the dot that follows the middle number: for "x264 0.164.3095 ..." the
// result is 3095. A missing head, middle number, dot or final digits gives nullopt.
std::optional<int> x264_build(const std::string& version_output) {
    const std::string head = "x264 0.";
    size_t at = version_output.find(head);
    if (at == std::string::npos) return std::nullopt;
    size_t core = at + head.size(), dot = core;
    while (dot < version_output.size() && is_digit(version_output[dot])) ++dot;
    if (dot == core || dot >= version_output.size() || version_output[dot] != '.')
        return std::nullopt;
    size_t end = dot + 1;
    while (end < version_output.size() && is_digit(version_output[end]) && end - dot <= 9) ++end;
    if (end == dot + 1) return std::nullopt;
    return std::stoi(version_output.substr(dot + 1, end - dot - 1));
}

// Each option whose row has refused_from at or below the build is listed once, in first-met order.
// Options the table lacks are never listed. A row refused from 0, such as --aq-sensitivity, is
// refused by every build.
std::vector<std::string> refused_options(const std::string& line, int build) {
    // The builds that refuse an option are the table's (x264_options.h).
    std::vector<std::string> refused;
    for (const OptionWord& o : read_x264_options(line))
        if (o.option && build >= o.option->refused_from &&
            std::find(refused.begin(), refused.end(), o.name) == refused.end())
            refused.push_back(o.name);
    return refused;
}

namespace {

// Where each ability is stated in the help text: the line holds `marker`,
// and the answer stands in the parentheses after `before` ("no" or "yes",
// or the library's name for MP4 output). Older builds wrote, for instance,
// "AVI or Avisynth if compiled with AVIS support (yes)" and "MP4 if
// compiled with GPAC support (no)".
struct Stated {
    std::optional<bool> X264Abilities::*ability;
    const char* marker;
    const char* before;
};
const Stated stated_abilities[] = {
    {&X264Abilities::mp4_output, "-> MP4", "support ("},
    {&X264Abilities::avisynth_input, "Avisynth if compiled", "support ("},
    {&X264Abilities::lavf_input, "lavf support", "lavf support ("},
    {&X264Abilities::ffms_input, "ffms support", "ffms support ("},
};

// The answer is the text between `before` and the next ')'. If it is empty or has no ')', there is
// no answer. "no" gives false, and anything else, such as "yes" or a library's name, gives true.
std::optional<bool> answer_in(const std::string& line, const char* before) {
    size_t at = line.find(before);
    if (at == std::string::npos) return std::nullopt;
    size_t open = at + std::string(before).size(), close = line.find(')', open);
    if (close == std::string::npos) return std::nullopt;
    std::string answer = line.substr(open, close - open);
    if (answer.empty()) return std::nullopt;
    return answer != "no";
}

} // namespace

// The first line with a readable answer settles an ability. A line that has the marker but no
// answer leaves the ability open for later lines.
X264Abilities x264_abilities(const std::string& help_output) {
    X264Abilities abilities;
    for (const std::string& line : split_lines(help_output))
        for (const Stated& s : stated_abilities)
            if (!(abilities.*s.ability) && line.find(s.marker) != std::string::npos)
                abilities.*s.ability = answer_in(line, s.before);
    return abilities;
}

namespace {

const char* const ability_names[] = {"mp4", "avisynth", "lavf", "ffms"};

} // namespace

// ability_names must stay in stated_abilities' order, since both are walked by one index: "3095
// mp4=yes avisynth=? lavf=? ffms=?".
std::string abilities_text(int build, const X264Abilities& abilities) {
    std::string text = std::to_string(build);
    for (size_t i = 0; i < std::size(stated_abilities); ++i) {
        const std::optional<bool>& a = abilities.*stated_abilities[i].ability;
        text += std::string(" ") + ability_names[i] + "=" + (!a ? "?" : *a ? "yes" : "no");
    }
    return text;
}

// Text for another build, a missing name, or a value other than yes, no or ? gives nullopt, so a
// stored record of another build is not taken for this one.
std::optional<X264Abilities> abilities_of(const std::string& text, int build) {
    const std::string head = std::to_string(build) + " ";
    if (!begins_with(text, head)) return std::nullopt;
    X264Abilities abilities;
    for (size_t i = 0; i < std::size(stated_abilities); ++i) {
        std::string word = std::string(" ") + ability_names[i] + "=";
        size_t at = text.find(word);
        if (at == std::string::npos) return std::nullopt;
        std::string value =
            text.substr(at + word.size(), text.find(' ', at + 1) - at - word.size());
        if (value == "yes" || value == "no")
            abilities.*stated_abilities[i].ability = value == "yes";
        else if (value != "?")
            return std::nullopt;
    }
    return abilities;
}

bool writes_no_mp4(const X264Abilities& abilities) {
    return abilities.mp4_output == false;
}

namespace {

// A raw YUV file's name tells its size, as x264 reads it: WIDTHxHEIGHT.
bool names_its_size(const std::string& name) {
    // True when some 'x' has a digit on both sides: "clip_640x480" yes, "box" or "640x" no.
    for (size_t x = name.find('x'); x != std::string::npos; x = name.find('x', x + 1)) {
        bool before = x > 0 && name[x - 1] >= '0' && name[x - 1] <= '9';
        bool after = x + 1 < name.size() && name[x + 1] >= '0' && name[x + 1] <= '9';
        if (before && after) return true;
    }
    return false;
}

bool reads_media(const X264Abilities& a) {
    return a.lavf_input != false || a.ffms_input != false;
}

} // namespace

bool reads_input(const X264Abilities& abilities, const std::string& input) {
    // With lavf or ffms possibly present, any input passes; otherwise only the extensions below,
    // compared in uppercase.
    if (reads_media(abilities)) return true;
    const std::string ext = upper(extension(input));
    if (ext == "Y4M") return true;
    if (ext == "YUV") return names_its_size(file_name(input));
    if (ext == "AVS") return abilities.avisynth_input != false;
    return false;
}

std::string what_it_reads(const X264Abilities& abilities) {
    std::string text = "only .y4m files";
    if (abilities.avisynth_input != false)
        return text + ", raw .yuv files named with their size (such as clip_640x480.yuv) and "
                      "AviSynth scripts";
    return text + " and raw .yuv files named with their size (such as clip_640x480.yuv)";
}

} // namespace commands
