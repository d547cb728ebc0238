#include "frontend/cli/cli.h"

#include "frontend/cli/inputs_file.h"
#include "frontend/cli/node_report.h"

#include <map>
#include <optional>

#include "frontend/cluster/code_pages.h"
#include "frontend/cluster/slurm_export.h"
#include "frontend/commands/job_check.h"
#include "frontend/commands/job_composer.h"
#include "frontend/commands/job_files.h"
#include "frontend/commands/text_parts.h"
#include "frontend/queue/batch_script.h"
#include "frontend/queue/job_list_file.h"
#include "frontend/session/session.h"
#include "frontend/session/settings_files.h"
#include "frontend/session/x264_in_use.h"
#include "frontend/settings/ascii_case.h"
#include "frontend/settings/corrections.h"
#include "frontend/settings/settings_file.h"

namespace cli {

namespace {

const char usage[] =
    "usage: quorbel-cli [--settings FILE] [--preset NAME] [--tune NAME[,NAME]]\n"
    "                   [--set KEY=VALUE]... [--program-folder DIR]\n"
    "                   [--output-folder DIR] [--save-settings FILE] [--bat FILE]\n"
    "                   [--inputs FILE] [INPUT...]\n"
    "       quorbel-cli --slurm DIR [--jobs FILE] [--path-map WINDOWS=POSIX]... [--tools DIR]\n"
    "                   [--max-running K] [--cpus N] [--jobs-code-page CP]\n"
    "                   [--node-encoding CP] [the options above]\n"
    "       quorbel-cli --presets   (x264's presets and tunes, and what no field holds)\n"
    "       quorbel-cli --judge DIR N | --report DIR   (on a cluster's node, for an export)\n";

struct Options {
    std::optional<std::string> settings_file, program_folder, output_folder, save_file, bat_file,
        inputs_file, slurm_folder, jobs_file, tools_folder;
    std::vector<cluster::PathMap> maps;
    unsigned max_running = 0, cpus = 1;
    // The code page of --jobs FILE (else told by its bytes) and of the
    // nodes' file names.
    std::optional<cluster::CodePage> jobs_code_page;
    cluster::CodePage node_encoding = cluster::CodePage::utf8;
    // x264's preset and tunes, chosen before the --set values are applied.
    std::optional<std::string> preset, tune;
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::string> inputs;
    bool help = false, presets = false;
    // On a node: the export folder whose job to judge or whose report to write.
    std::optional<std::string> judge_folder, report_folder;
    size_t judge_number = 0;
};

struct UsageError {
    std::string message;
};

// A folder name with its final separator: "/" for a POSIX name (from "/"),
// else a backslash when it holds one.
std::string with_separator(const std::string& dir) {
    if (dir.empty() || dir.back() == '\\' || dir.back() == '/') return dir;
    return dir + (dir[0] != '/' && dir.find('\\') != std::string::npos ? "\\" : "/");
}

bool is_decimal_int(const std::string& text) {
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size() || text.size() - i > 10) return false;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return false;
    long long n = std::stoll(text);
    return n >= INT32_MIN && n <= INT32_MAX;
}

Options parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto operand = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError{"option " + a + " needs a value"};
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true; // only in option position: an option's value or an input is not asked
            return o;
        } else if (a == "--settings")
            o.settings_file = operand();
        else if (a == "--program-folder")
            o.program_folder = operand();
        else if (a == "--output-folder")
            o.output_folder = operand();
        else if (a == "--save-settings")
            o.save_file = operand();
        else if (a == "--bat")
            o.bat_file = operand();
        else if (a == "--inputs")
            o.inputs_file = operand();
        else if (a == "--slurm")
            o.slurm_folder = operand();
        else if (a == "--jobs")
            o.jobs_file = operand();
        else if (a == "--tools")
            o.tools_folder = operand();
        else if (a == "--preset")
            o.preset = operand();
        else if (a == "--tune")
            o.tune = operand();
        else if (a == "--path-map") {
            std::string m = operand();
            std::optional<cluster::PathMap> map = cluster::parse_path_map(m);
            if (!map)
                throw UsageError{"--path-map " + m +
                                 ": not WINDOWS=POSIX (C:\\video\\=/data/video/)"};
            o.maps.push_back(*map);
        } else if (a == "--judge") {
            o.judge_folder = operand();
            std::string n = operand();
            if (!is_decimal_int(n) || std::stoll(n) < 1)
                throw UsageError{"--judge " + *o.judge_folder + " " + n + ": not a job number"};
            o.judge_number = static_cast<size_t>(std::stoll(n));
        } else if (a == "--report") {
            o.report_folder = operand();
        } else if (a == "--presets") {
            o.presets = true;
        } else if (a == "--jobs-code-page" || a == "--node-encoding") {
            std::string name = operand();
            std::optional<cluster::CodePage> cp = cluster::code_page_named(name);
            if (!cp) throw UsageError{a + " " + name + ": not one of " + cluster::code_page_names};
            if (a == "--node-encoding")
                o.node_encoding = *cp;
            else
                o.jobs_code_page = cp;
        } else if (a == "--max-running" || a == "--cpus") {
            std::string n = operand();
            if (!is_decimal_int(n) || std::stoll(n) < 1 || std::stoll(n) > 4096)
                throw UsageError{a + " " + n + ": not a whole number from 1 to 4096"};
            (a == "--cpus" ? o.cpus : o.max_running) = static_cast<unsigned>(std::stoll(n));
        } else if (a == "--set") {
            std::string kv = operand();
            size_t eq = kv.find('=');
            if (eq == std::string::npos) throw UsageError{"--set " + kv + ": missing '='"};
            o.sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (a == "--") {
            o.inputs.insert(o.inputs.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option " + a};
        } else {
            o.inputs.push_back(a);
        }
    }
    return o;
}

void apply_set(settings::Settings& s, const std::string& key, const std::string& value) {
    const settings::FieldSpec* f = settings::find_field(key);
    if (!f) throw UsageError{"unknown settings key " + key};
    if (f->number && !is_decimal_int(value))
        throw UsageError{"--set " + key + ": '" + value + "' is not a whole number"};
    if (!settings::is_choice(*f, value)) {
        std::string names;
        for (const std::string& c : f->choices) names += (names.empty() ? "" : ", ") + c;
        throw UsageError{"--set " + key + ": '" + value + "' is not one of " + names};
    }
    settings::set_field(s, *f, value);
}

// One line on standard error; exit code 2 for bad usage or a refused job,
// 1 when a file cannot be written.
int fail(std::ostream& err, const std::string& message, int code = 2) {
    err << "quorbel-cli: " << message << "\n";
    return code;
}

// The code page a job list file was written in: UTF-8 when its bytes are
// UTF-8 throughout, else the console's (437) for a saved batch file, which
// begins with its "@cd /d" line, and the ANSI code page (1252) for a list
// the window kept.
cluster::CodePage job_file_code_page(const std::string& text, const commands::JobList& lines) {
    if (cluster::is_utf8(text)) return cluster::CodePage::utf8;
    const bool saved_batch =
        !lines.empty() && settings::ascii_lower(lines[0]).rfind("@cd /d ", 0) == 0;
    return saved_batch ? cluster::CodePage::cp437 : cluster::CodePage::cp1252;
}

// `jobs` in the code page `from`; the names of the nodes' files are UTF-8,
// or the code page --node-encoding names.
int write_slurm(const Options& o, commands::JobList jobs,
                const std::map<size_t, int64_t>& target_sizes, cluster::CodePage from,
                platform::Os& os, std::ostream& out, std::ostream& err) {
    for (std::string& line : jobs) {
        std::optional<std::string> utf8 = cluster::to_utf8(line, from);
        if (!utf8) return fail(err, "the job list is not UTF-8 throughout: " + line);
        line = *utf8;
    }
    cluster::SlurmOptions so;
    so.folder = with_separator(os.ansi_to_utf8(*o.slurm_folder));
    if (so.folder[0] != '/')
        return fail(err, "--slurm " + *o.slurm_folder + ": not a POSIX path from /");
    std::string tools = os.ansi_to_utf8(o.tools_folder.value_or(os.program_folder()));
    while (tools.size() > 1 && tools.back() == '/') tools.pop_back();
    so.tools = tools;
    for (cluster::PathMap map : o.maps) {
        map.windows = os.ansi_to_utf8(map.windows), map.posix = os.ansi_to_utf8(map.posix);
        so.maps.push_back(map);
    }
    so.max_running = o.max_running;
    so.cpus = o.cpus;
    so.target_sizes = target_sizes;
    cluster::SlurmExport e = cluster::slurm_export(jobs, so);
    if (!e.refusal.empty()) return fail(err, e.refusal);
    for (auto& [name, text] : e.files) {
        std::string lacking;
        std::optional<std::string> encoded = cluster::from_utf8(text, o.node_encoding, lacking);
        if (!encoded)
            return fail(err, name + " holds " + lacking +
                                 ", which the nodes' code page (--node-encoding) cannot hold");
        text = *encoded;
    }
    os.create_folder(so.folder);
    os.create_folder(so.folder + "log");
    for (const auto& [name, text] : e.files)
        if (!os.write_file(so.folder + name, text))
            return fail(err, "cannot write " + so.folder + name + ": " + os.last_error(), 1);
    for (const std::string& note : e.notes) out << note << "\n";
    out << "written into " << so.folder << ": submit with sh " << so.folder << "submit.sh\n";
    return 0;
}

// Each preset, and each tune on "medium": its options, and those no field
// holds, which only the current lines get (from --preset and --tune).
void print_presets(const commands::PresetDefinitions& d, std::ostream& out) {
    auto print = [&](const char* kind, const std::string& name, const std::string& options,
                     std::vector<std::string> rest) {
        out << kind << " " << name << ": " << (options.empty() ? "x264's defaults" : options)
            << "\n";
        if (rest.empty()) return;
        std::string joined;
        for (const std::string& r : rest) joined += (joined.empty() ? "" : ", ") + r;
        out << "  no field holds: " << joined << "\n";
    };
    for (const auto& [name, options] : d.presets) {
        settings::Settings s;
        print("preset", name, options, commands::choose_preset(s, name, "", d));
    }
    for (const auto& [name, options] : d.tunes) {
        settings::Settings s;
        print("tune", name, options, commands::choose_preset(s, "", name, d));
    }
}

} // namespace

int run(const std::vector<std::string>& args, platform::Os& os, platform::MediaProbe& probe,
        platform::Tools& tools, std::ostream& out, std::ostream& err) {
    Options o;
    try {
        o = parse(args);
    } catch (const UsageError& e) {
        return fail(err, e.message);
    }
    if (o.help) {
        out << usage;
        return 0;
    }
    if (o.judge_folder)
        return judge_node_job(with_separator(*o.judge_folder), o.judge_number, os, err);
    if (o.report_folder) return write_node_report(with_separator(*o.report_folder), os, err);

    // Inputs from a file, one path a line (for more than a command line holds).
    if (o.inputs_file) {
        std::optional<std::string> text = os.read_file(*o.inputs_file);
        if (!text) return fail(err, "cannot read " + *o.inputs_file + ": " + os.last_error());
        InputList listed = read_inputs_file(*text, os);
        if (!listed.refused.empty()) return fail(err, listed.refused.front());
        o.inputs.insert(o.inputs.begin(), listed.names.begin(), listed.names.end());
    }

    const session::ProgramFolder folder{
        with_separator(o.program_folder.value_or(os.program_folder()))};
    session::create_working_folders(os, folder);
    session::StartUp up = session::start_up(os, folder);

    settings::Settings s;
    settings::choose_include(s, up.includes); // as the window chooses it
    const session::SettingsFolder place = session::settings_folder(os, folder, up.includes);
    if (o.settings_file) {
        std::optional<std::string> bytes = os.read_file(*o.settings_file);
        if (!bytes)
            return fail(err,
                        "cannot read settings file " + *o.settings_file + ": " + os.last_error());
        if (!settings::holds_settings(*bytes))
            return fail(err, "settings file " + *o.settings_file +
                                 " holds no settings (it is empty or damaged)");
        session::load_settings_bytes(s, *bytes, place); // the bytes checked, read once
    } else {
        session::load_builtin_defaults(s, place);
    }
    if (o.presets) {
        const std::optional<session::FoundX264> x264 =
            session::find_x264(tools, folder.path, s.x264help);
        out << (x264 ? "x264 " + std::to_string(x264->build) + " (" + x264->path + ")"
                     : std::string("no x264.exe found: current x264's"))
            << "\n";
        print_presets(session::preset_definitions(tools, x264), out);
        return 0;
    }
    if (o.preset || o.tune) {
        // As the window chooses them, from what the x264 in use states.
        const commands::PresetDefinitions definitions =
            session::preset_definitions(tools, session::find_x264(tools, folder.path, s.x264help));
        const std::string preset = o.preset.value_or(s.preset);
        const std::string tune = o.tune.value_or(s.tune);
        if (std::optional<std::string> problem = commands::preset_problem(preset, "", definitions))
            return fail(err, "--preset: " + *problem);
        if (std::optional<std::string> problem =
                commands::preset_problem(preset, tune, definitions))
            return fail(err, "--tune: " + *problem);
        commands::choose_preset(s, preset, tune, definitions);
    }
    try {
        for (const auto& [key, value] : o.sets) apply_set(s, key, value);
    } catch (const UsageError& e) {
        return fail(err, e.message);
    }
    // The same corrections as after a load; "custom..." asks for no matrix
    // file here, as a cancelled question leaves "flat".
    settings::correct_after_load(s);
    if (s.cqm == "custom...") settings::take_matrix_file(s, std::nullopt);

    if (o.save_file && !session::save_settings(s, *o.save_file, os))
        return fail(err, "cannot write " + *o.save_file + ": " + os.last_error(), 1);

    // Jobs are made as the window makes them (job_composer.h), for the x264
    // the jobs will run: what it cannot read is refused here too.
    commands::JobComposer composer(os, probe, folder.job_folders());
    const std::optional<session::FoundX264> found =
        session::find_x264(tools, folder.path, s.x264help);
    std::optional<commands::X264InUse> x264;
    if (found)
        x264 = commands::X264InUse{found->build, found->abilities, tools.avisynth_installed()};
    // Derived outputs fit the x264 the jobs will run.
    composer.use_x264(x264, o.inputs.empty() ? "mp4" : session::derived_output_extension(found));
    commands::JobList jobs;
    std::map<size_t, int64_t> target_sizes; // by the line of a job's "@echo."
    // Without INPUT, one "Add" with the fields as set, when they name a job.
    if (o.inputs.empty() && (!s.infile.empty() || !s.outfile.empty())) {
        commands::MadeJob job = composer.add(s, jobs);
        if (job.refusal) return fail(err, commands::command_line_refusal_text(*job.refusal));
        if (job.target_size > 0) target_sizes[0] = job.target_size;
        jobs = std::move(job.lines);
        commands::clear_job_files(s);
    }
    if (!o.inputs.empty()) {
        std::optional<std::string> output_folder;
        if (o.output_folder) output_folder = with_separator(*o.output_folder);
        commands::JobComposer::Batch batch = composer.add_each(s, o.inputs, output_folder, jobs);
        if (!batch.refused.empty()) {
            const commands::Refusal& r = batch.refused.front();
            // A wrapper that cannot be written is a failed write.
            if (r.of_input && r.field.empty()) return fail(err, r.reason, 1);
            return fail(err, commands::command_line_refusal_text(r));
        }
        for (const commands::MadeJob& job : batch.jobs) {
            if (job.target_size > 0) target_sizes[jobs.size()] = job.target_size;
            jobs.insert(jobs.end(), job.lines.begin(), job.lines.end());
        }
    }

    // New jobs are in the code page this program works in.
    std::optional<cluster::CodePage> code_page;
    if (o.jobs_file) {
        // A kept job list or a saved batch file: its lines as they stand.
        std::optional<std::string> text = os.read_file(*o.jobs_file);
        if (!text) return fail(err, "cannot read " + *o.jobs_file + ": " + os.last_error());
        // A list the window kept says what it knows of its jobs in remarks.
        std::optional<queue::KeptList> kept = queue::read_job_list_file(*text);
        jobs = kept ? kept->lines : commands::split_lines(*text);
        target_sizes.clear();
        if (kept)
            for (const auto& [line, job] : kept->jobs)
                if (job.target_size > 0) target_sizes[line] = job.target_size;
        code_page = o.jobs_code_page.value_or(job_file_code_page(*text, jobs));
    }
    if (o.slurm_folder) {
        if (!code_page) {
            for (std::string& line : jobs) line = os.ansi_to_utf8(line);
            code_page = cluster::CodePage::utf8;
        }
        return write_slurm(o, jobs, target_sizes, *code_page, os, out, err);
    }
    if (o.bat_file) {
        // In the console's code page, which the command interpreter reads,
        // and refused as "Make BAT" refuses it.
        std::string name = queue::batch_file_name(*o.bat_file);
        queue::BatchBytes bytes =
            queue::batch_bytes(queue::saved_batch_text(folder.path, jobs), jobs, os);
        if (!bytes.problem.empty())
            return fail(err, "cannot write " + name + ": " + bytes.problem, 1);
        if (!os.write_file(name, bytes.bytes))
            return fail(err, "cannot write " + name + ": " + os.last_error(), 1);
    } else {
        for (const std::string& line : jobs) out << line << "\n";
    }
    return 0;
}

} // namespace cli
