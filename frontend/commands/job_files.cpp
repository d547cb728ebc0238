/*
 * Derives the stats, log, output and wrapper names for a picked input, and tracks the names that
 * queued jobs already use. NamesInUse reads every quoted name in a block, undoing the batch
 * percent doubling, and maps each name to the inputs of the jobs that use it. It also records the
 * final file of each live job, with a label. derive_job_files tries the base names "clip", "clip
 * (2)", ... until no derived or written file is the source or a name used for another input. It
 * then moves the output alone while a queued job writes it, and writes the wrapper before setting
 * any field.
 */
#include "frontend/commands/job_files.h"

#include "frontend/commands/input_probe.h"
#include "frontend/commands/job.h"
#include "frontend/commands/text_parts.h"
#include "frontend/commands/written_files.h"

namespace commands {

namespace {

// The name without its extension, the dot kept; a name without any dot is
// taken whole and gains one, so "clip" becomes "clip." + "mp4".
std::string dotted_stem(const std::string& name) {
    return has_extension_dot(name) ? output_stem(name) : name + ".";
}

// The n-th base name of a file name: "clip.mkv", "clip (2).mkv", ...
std::string numbered(const std::string& name, int n) {
    if (n == 1) return name;
    std::string number = " (" + std::to_string(n) + ")";
    // A name with no dot gets the number at its end: "clip" becomes "clip (2)".
    if (!has_extension_dot(name)) return name + number;
    std::string stem = output_stem(name);
    // The stem ends in the dot, which is dropped before the number: ("clip.mkv", 3) gives "clip
    // (3).mkv", and "a.b.mkv" gives "a.b (3).mkv".
    return stem.substr(0, stem.size() - 1) + number + "." + extension(name);
}

struct JobNames {
    std::string stats, log, output, wrapper; // wrapper empty: none
};

} // namespace

std::string wrapper_script(const std::string& source, const std::string& include_name) {
    std::string without_extension = source;
    // The extension and its dot are cut: "D:\v\clip.avi" gives "D:\v\clip"; a dot only in a folder
    // name cuts nothing.
    if (has_extension_dot(source))
        without_extension.resize(source.size() - extension(source).size() - 1);
    return "fs=\"" + source + "\"\r\n" + "mfn=\"" + without_extension + "\"\r\n" +
           "import(\"..\\avsinc\\" + include_name + ".avs\")\r\n";
}

void NamesInUse::add(const JobList& queued, size_t from) {
    // Each block's first line is skipped; every later line gives each text between a pair of
    // double quotes, and an unpaired quote ends that line's scan.
    for (const Job& block : read_jobs(queued, from)) {
        std::set<std::string> names;
        for (size_t i = block.first + 1; i < block.end; ++i) {
            const std::string& line = queued[i];
            for (size_t open = line.find('"'); open != std::string::npos;) {
                size_t close = line.find('"', open + 1);
                if (close == std::string::npos) break;
                names.insert(
                    os_->case_key(name_in_script(line.substr(open + 1, close - open - 1))));
                open = line.find('"', close + 1);
            }
        }
        const std::string input = os_->case_key(block.source);
        for (const std::string& name : names) inputs_by_name_[name].insert(input);
        // Every block is counted, live or not, so the label number is the block's position across
        // all add calls.
        ++blocks_;
        // emplace keeps the first entry, so a later block with the same final file does not
        // replace the recorded writer.
        if (block.live && !block.final_file.empty())
            finals_.emplace(os_->case_key(block.final_file),
                            "job " + std::to_string(blocks_) +
                                (block.source.empty() ? "" : " (" + block.source + ")"));
    }
}

bool NamesInUse::used_for_other(const std::string& name, const std::string& input) const {
    auto it = inputs_by_name_.find(os_->case_key(name));
    if (it == inputs_by_name_.end()) return false;
    const std::string key = os_->case_key(input);
    // Names used only by this same input's jobs do not count, which lets a source picked again
    // keep its stats and log names.
    for (const std::string& other : it->second)
        if (other != key) return true;
    return false;
}

std::optional<std::string> NamesInUse::writer(const std::string& name) const {
    auto it = finals_.find(os_->case_key(name));
    if (it == finals_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> derive_job_files(settings::Settings& s, const std::string& output_folder,
                                            const JobFolders& folders, platform::Os& os,
                                            const NamesInUse& used,
                                            const std::string& output_extension) {
    // With no input, nothing is derived and the fields stay.
    if (s.infile.empty()) return std::nullopt;
    const std::string source = s.infile;
    // AviSynth scripts, and every input when x264 opens them itself, are used
    // as picked.
    const bool wrapped = !settings::direct_input(s) && upper(extension(source)) != "AVS";
    const std::string source_key = os.case_key(source);
    JobNames names;
    int n = 1;
    for (;; ++n) {
        std::string base = numbered(file_name(source), n);
        names.stats = folders.stats + base + ".stat";
        names.log = folders.logs + base + ".txt";
        names.output = output_folder + dotted_stem(base) + output_extension;
        names.wrapper = wrapped ? folders.wrappers + base + ".avs" : "";
        // A wrapped job names the wrapper as its input, so the check against other inputs compares
        // with the wrapper path.
        const std::string input = wrapped ? names.wrapper : source;
        bool taken = false;
        // An existing wrapper is reusable only when it reads and names this same source; an
        // unreadable wrapper, or one naming another source, takes the number.
        if (wrapped && os.file_exists(names.wrapper)) {
            std::optional<std::string> text = os.read_file(names.wrapper);
            std::optional<std::string> named = text ? wrapped_source(*text) : std::nullopt;
            taken = !named || os.case_key(*named) != source_key;
        }
        // Every name derived here, and the audio and Matroska files that the
        // job writes with its settings as they are.
        settings::Settings job = s;
        job.statsname = names.stats;
        job.logname = names.log;
        job.outfile = names.output;
        std::vector<JobFile> written = files_written(job);
        for (const std::string& name : {names.stats, names.log, names.output, names.wrapper})
            written.push_back({"", name});
        for (const JobFile& file : written)
            taken = taken || (!file.path.empty() && (os.case_key(file.path) == source_key ||
                                                     used.used_for_other(file.path, input)));
        // The first number where nothing collides wins: if "clip.stat" is used for another input,
        // n becomes 2 and every name takes " (2)".
        if (!taken) break;
    }
    // Only the output moves on, starting past n, while a live queued job writes it; a candidate
    // that is the source or is used for another input is passed over and the loop goes on.
    for (int m = n + 1; used.written(names.output); ++m) {
        std::string output =
            output_folder + dotted_stem(numbered(file_name(source), m)) + output_extension;
        if (os.case_key(output) != source_key &&
            !used.used_for_other(output, wrapped ? names.wrapper : source))
            names.output = output;
    }
    // The wrapper is written before any field changes, so a failed write returns with the settings
    // untouched.
    if (wrapped && !os.write_file(names.wrapper, wrapper_script(source, s.avsinc)))
        return "Cannot write " + names.wrapper + ": " + os.last_error();
    s.statsname = names.stats;
    s.logname = names.log;
    s.outfile = names.output;
    // A wrapped job reads the wrapper; the source path then stands only inside the script.
    if (wrapped) s.infile = names.wrapper;
    return std::nullopt;
}

std::optional<std::string> derive_job_files(settings::Settings& s, const std::string& output_folder,
                                            const JobFolders& folders, platform::Os& os) {
    // An empty NamesInUse has no names and no writers, so only collisions with the source itself
    // and an existing wrapper move the number; the extension is "mp4".
    return derive_job_files(s, output_folder, folders, os, NamesInUse(os));
}

} // namespace commands
