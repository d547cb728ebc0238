/*
 * Decides whether the settings may become a job, and words the refusal when not. make_job runs the
 * checks in a fixed order and returns at the first fault: field_refusal (an unsafe field, a name
 * that cannot reach the programs, a clash between files), then missing files, then the x264 input
 * check, then the bitrate a target size needs. Only after that is the block made by job_block and
 * its lines checked by line_refusal. refusal_sentence turns any Refusal into the window's sentence
 * or the command line's.
 */
#include "frontend/commands/job_check.h"

#include <cmath>
#include <cstdlib>

#include "frontend/commands/audio_mux.h"
#include "frontend/commands/job_block.h"
#include "frontend/commands/line_safety.h"
#include "frontend/commands/size_bitrate.h"
#include "frontend/commands/text_parts.h"
#include "frontend/commands/written_files.h"
#include "frontend/settings/choices.h"
#include "frontend/settings/encode_modes.h"

namespace commands {

namespace {

Refusal refused(std::string field, std::string input, std::string reason) {
    Refusal r;
    r.field = std::move(field);
    r.input = std::move(input);
    r.reason = std::move(reason);
    return r;
}

// The job's passes carry a bitrate from the target size: every bitrate mode
// (the CRF first passes of the automated modes are followed by one).
bool uses_target_size(const settings::Settings& s) {
    // sizemode alone is not enough: audio-only jobs and quantizer modes carry no bitrate, so their
    // size setting is ignored.
    return s.sizemode && s.muxer != settings::mux_audio_only &&
           !settings::mode_spec(s.mode).quantizer;
}

// The device a part of the path names ("CON", "nul.txt", "Com1.y4m": the part
// of the name before its first dot, trailing spaces aside), or nothing.
std::optional<std::string> device_named(const std::string& path) {
    // Each part between slashes or backslashes is checked, so "D:\v\Com1.y4m" is caught at its
    // last part and "nul\a.mkv" at its first.
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
    size_t start = 0;
    for (;;) {
        size_t end = path.find_first_of("\\/", start);
        std::string part = path.substr(start, end == std::string::npos ? end : end - start);
        // The upper-cased text before the part's first dot: "nul.txt" gives "NUL", and a part
        // without a dot is taken whole.
        std::string base = upper(part.substr(0, part.find('.')));
        while (!base.empty() && base.back() == ' ') base.pop_back();
        for (const char* device : devices)
            if (base == device) return base;
        // COM and LPT count only with one digit from 1 to 9: "COM1" is a device, "COM0" and
        // "COM10" are not.
        if (base.size() == 4 &&
            (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
            base[3] <= '9')
            return base;
        // The last part has been checked, so no part names a device; an empty path ends here too.
        if (end == std::string::npos) return std::nullopt;
        start = end + 1;
    }
}

} // namespace

std::optional<std::string> name_problem(const std::string& name, platform::Os& os) {
    // The checks run in this order and only the first fault is reported; a "?" or "*" is taken as
    // a character the dialog could not hold.
    if (name.find_first_of("?*") != std::string::npos)
        return "holds characters that the ANSI code page cannot hold";
    if (!os.ansi_to_console(name))
        return "holds characters that the console's code page cannot hold";
    if (name.size() > os.longest_path())
        return "is longer than the " + std::to_string(os.longest_path()) +
               " characters that programs can open";
    if (std::optional<std::string> device = device_named(name))
        return "names the device " + *device + ", not a file";
    return std::nullopt;
}

namespace {

// Why the fields cannot make a job, before any line is made.
std::optional<Refusal> field_refusal(const settings::Settings& s, platform::Os& os) {
    // A refusal with an empty reason is worded by refusal_sentence as a character that cannot
    // stand in a batch line.
    if (std::optional<std::string> field = unsafe_field(s)) return refused(*field, "", "");
    // All four names are checked even when empty, so a bad statsname refuses the job before
    // missing files do.
    for (auto name : {&settings::Settings::infile, &settings::Settings::outfile,
                      &settings::Settings::statsname, &settings::Settings::logname})
        if (std::optional<std::string> problem = name_problem(s.*name, os))
            return refused(settings::spec_of(name).key, "", *problem);
    // The clash check needs both files; without them make_job goes on to refuse with no_files.
    if (s.infile.empty() || s.outfile.empty()) return std::nullopt;
    if (std::optional<FileClash> clash = file_clash(s, os))
        return refused(clash->field, "", clash->reason);
    return std::nullopt;
}

} // namespace

std::optional<std::string> unreadable_input(const settings::Settings& s, const std::string& input,
                                            const X264InUse* x264) {
    // There is no fault when no x264 is known, when x264 does not open the input itself, or when
    // its abilities already read the input.
    if (!x264 || !settings::direct_input(s) || reads_input(x264->abilities, input))
        return std::nullopt;
    X264Abilities reads = x264->abilities;
    // Only a known absence drops AviSynth input from the list; when it is unknown, the build's
    // abilities stand as they are.
    if (x264->avisynth_installed == false) reads.avisynth_input = false; // nothing to read them
    std::string text = "is not a file x264.exe (build " + std::to_string(x264->build) +
                       ") can read: it reads " + what_it_reads(reads) +
                       ". An x264.exe built with lavf or ffms input, as most Windows builds are, "
                       "opens it";
    // The AviSynth hint is added only when AviSynth is known to be installed, not when this is
    // unknown.
    if (x264->avisynth_installed == true)
        text += "; so does AviSynth, when \"x264 opens the input itself\" is turned off";
    return text;
}

MadeJob make_job(const settings::Settings& s, InputProbe& probe, platform::Os& os,
                 const X264InUse* x264) {
    // Field faults come first, so they are reported even for settings without files.
    if (std::optional<Refusal> refusal = field_refusal(s, os)) return {{}, refusal};
    if (s.infile.empty() || s.outfile.empty()) {
        Refusal none;
        none.no_files = true;
        return {{}, none};
    }
    if (std::optional<std::string> problem = unreadable_input(s, s.infile, x264))
        return {{}, refused("infile", "", *problem)};
    TargetRate rate;
    if (!s.infile.empty() && !s.outfile.empty() && uses_target_size(s)) {
        rate = target_rate(s, probe);
        // A rate without kbps carries its problem; the probe's attempts are added only when the
        // input could not be measured at all.
        if (!rate.kbps) {
            std::string problem = *rate.problem;
            if (!probe.media_probe(s.infile) && !probe.tried().empty())
                problem += " (tried " + probe.tried() + ")";
            // The empty field and the input's source make refusal_sentence choose its target-size
            // wording.
            return {{}, refused("", probe.source_of(s.infile), problem)};
        }
    }
    JobList lines = job_block(s, rate);
    if (std::optional<Refusal> refusal = line_refusal(s, lines)) return {{}, refusal};
    MadeJob made{std::move(lines), std::nullopt};
    // Frames and target size are filled only when a bitrate was computed, that is, for a
    // target-size job.
    if (rate.kbps) {
        if (std::optional<platform::MediaLength> length = probe.media_probe(s.infile))
            made.frames = length->frame_count;
        // The conditional pair aims at its size range, which its size test
        // checks; the others at the size.
        if (!settings::mode_spec(s.mode).conditional)
            made.target_size = std::llround(std::strtod(s.value.c_str(), nullptr) * 1048576.0);
    }
    return made;
}

std::optional<Refusal> job_refusal(const settings::Settings& s, InputProbe& probe, platform::Os& os,
                                   const X264InUse* x264) {
    // The whole job is made and its lines are dropped, so the probe and the checks run just as for
    // Add.
    return make_job(s, probe, os, x264).refusal;
}

std::optional<Refusal> line_refusal(const settings::Settings& s, const JobList& lines) {
    // Only the first line with a problem is reported.
    for (const std::string& line : lines) {
        std::optional<std::string> name = piped_percent_problem(line);
        if (!name) continue;
        std::string field = "outfile"; // the audio file is named after the output
        // A member counts when it equals the name bare or in double quotes; when several match,
        // the last one in this list names the field.
        for (auto member : {&settings::Settings::infile, &settings::Settings::outfile,
                            &settings::Settings::statsname, &settings::Settings::logname,
                            &settings::Settings::cqm})
            if (s.*member == *name || s.*member == "\"" + *name + "\"")
                field = settings::spec_of(member).key;
        return refused(field, "", "holds \"%\" where a piped line would expand it as a variable");
    }
    return std::nullopt;
}

namespace {

// The captions of the fields a refusal may name.
const std::pair<const char*, const char*> captions[] = {
    {"infile", "Input file"},
    {"outfile", "Output file"},
    {"statsname", "Statsfile name"},
    {"logname", "Logfile"},
    {"cqm", "Quant"},
    {"nr", "Noise Reduction"},
    {"aub", "Kbps"},
    {"arx", "Sample AR"},
    {"ary", "Sample AR"},
    {"thr", "Threads"},
    {"mb", "Max consecutive"},
    {"bias", "Bias"},
    {"range", "Range"},
    {"ref", "Max Ref. frames"},
    {"kfb", "KeyFrame boost(%)"},
    {"bfr", "B-frames reduction(%)"},
    {"vbr", "Quantizer Comp(%)"},
    {"minqp", "Min QP"},
    {"maxqp", "Max QP"},
    {"qps", "Max QP Step"},
    {"vbs", "VBV Buffer Size"},
    {"vmb", "VBV Maximum Bitrate"},
    {"vib", "VBV Initial Buffer"},
    {"bv", "Bitrate Variance(%)"},
    {"sct", "SC Threshold"},
    {"mingop", "Min I-f interval"},
    {"maxgop", "Max I-f interval"},
    {"aq1", "AQ Strength"},
    {"aq2", "AQ sensitivity"},
    {"dzinter", "Inter"},
    {"dzintra", "Intra"},
    {"minsize", "Min size(MB)"},
    {"maxsize", "Max size(MB)"},
    {"value", "value"},
    {"avsinc", "AviSynth include"},
    {"cfgname", "configuration name"},
};

// One wording, two styles: the window's sentence, and the command line's.
std::string refusal_sentence(const Refusal& r, bool command_line) {
    // The cases are tried in order: no files, a batch input, another job's output, a field with a
    // reason, a field alone; anything else is a target size.
    if (r.no_files)
        return command_line ? "the job was not added: it needs an input file and an output file"
                            : "Choose an input file and an output file first";
    const std::string q = command_line ? "" : "\"";
    const std::string head = command_line ? "the job" : "The job";
    const std::string field = command_line ? r.field : field_caption(r.field);
    // The window names the other fields a reason names by their captions too.
    std::string reason;
    // In the window's style, the text of each quoted run is replaced by its caption: a reason
    // holding "statsname" shows "Statsfile name". An unmatched quote is copied as it stands.
    for (size_t i = 0; i < r.reason.size();) {
        const size_t close = r.reason[i] == '"' ? r.reason.find('"', i + 1) : std::string::npos;
        if (command_line || close == std::string::npos) {
            reason += r.reason[i++];
            continue;
        }
        reason += '"' + field_caption(r.reason.substr(i + 1, close - i - 1)) + '"';
        i = close + 1;
    }
    // With a field, the reason is about the input, so "its input" comes before it; without one,
    // the reason stands alone.
    if (r.of_input)
        return head + " for " + q + r.input + q +
               " was not added: " + (r.field.empty() ? reason : "its input " + reason);
    if (!r.other_job.empty())
        return head + " was not added: " + q + field + q + " is what " + r.other_job +
               " of the list writes";
    if (!r.field.empty() && !reason.empty())
        return head + " was not added: " + q + field + q + " " + reason;
    if (!r.field.empty())
        return head + " was not added: " + q + field + q +
               " holds a character that cannot stand in a batch line";
    // This is reached only with no field and no other case, the way make_job refuses a target size
    // it cannot compute.
    return head + " for " + q + r.input + q +
           " was not added: its target size needs its length, and " + reason;
}

} // namespace

std::string field_caption(const std::string& key) {
    // The table is searched in order, and "arx" and "ary" share one caption.
    for (const auto& [k, caption] : captions)
        if (key == k) return caption;
    return key;
}

std::string refusal_text(const Refusal& r) {
    return refusal_sentence(r, false);
}

std::string command_line_refusal_text(const Refusal& r) {
    return refusal_sentence(r, true);
}

} // namespace commands
