/*
 * Turns a job list into the files that run it as a Slurm job array: one shell script per task, one
 * or more sbatch files, jobs.txt, report.sh and submit.sh. slurm_export converts each live job's
 * lines with posix_line and maps its final, log and written files with node_path; it refuses the
 * whole export at the first job that cannot run on a node. Jobs that write a common file are
 * joined into one task, so they run one after another. The tasks are then cut into arrays of at
 * most max_array_size each. Each task records every job's start, log length and end under runs/
 * and failed/ and calls quorbel-cli --judge, and submit.sh queues report.sh to run after every
 * array has ended.
 */
#include "frontend/cluster/slurm_export.h"

#include <algorithm>
#include <map>
#include <set>

#include "frontend/commands/job.h"
#include "frontend/queue/job_sharing.h"

namespace cluster {

namespace {

// One job as it runs on a node, built from a live block of the list.
struct Job {
    // Also the N of runs/N and failed/N and the first number of its jobs.txt entry.
    size_t number = 0; // 1, 2, ... in list order
    std::vector<std::string> sh;
    std::string final_file, log_file;
    // The node names of the files the block writes, each resolved by same_file_path and held once;
    // tasks are grouped by these.
    std::vector<std::string> writes;
    // The most threads any of its x264 lines asks for, capped at 1024.
    unsigned cpus = 1;
    // 0 when the options give no target size for the block.
    int64_t target_size = 0;
    bool later_pass = false;
};

// For example "job 3 (/data/v/a.mkv)"; used in the task scripts' comments.
std::string job_name(const Job& job) {
    return "job " + std::to_string(job.number) + " (" + job.final_file + ")";
}

// What a task records of a job for the judge and the report: when its run
// began, where its log stood then and when it ended (runs/N), and that a
// pass failed (failed/N).
std::string record_of(const Job& job, const char* kind, const SlurmOptions& o) {
    // The folder ends in "/", so folder "/data/exp/", kind "runs" and job 3 give
    // "/data/exp/runs/3".
    return sh_quoted(o.folder + kind + "/" + std::to_string(job.number));
}

// Each job's lines between the records of its run; then quorbel-cli judges
// the job by the window's rule for "produced" (queue/produced.h), and the
// task fails when one of its jobs did not produce its file.
std::string task_text(const std::vector<const Job*>& jobs, const SlurmOptions& o) {
    // A task runs its jobs in order in one shell, so `level` and `failed` pass from line to line
    // within each job.
    std::string text = "#!/bin/sh\n# The lines of";
    for (const Job* j : jobs) text += " " + job_name(*j);
    // The temporary file holds x264's own exit status for the piped lines posix_line writes, and
    // the trap removes it whenever the script exits.
    text += ", for sh.\ntools=" + sh_quoted(o.tools) +
            "\nstatus=0\nlevel=0\nx264_status=$(mktemp) || exit 1\ntrap 'rm -f \"$x264_status\"' "
            "EXIT\nmkdir -p " +
            sh_quoted(o.folder + "runs") + " " + sh_quoted(o.folder + "failed") + " || exit 1\n";
    // `failed` is reset for each job, so a failed pass marks only its own job.
    for (const Job* j : jobs) {
        const std::string log = j->log_file.empty() ? "" : sh_quoted(j->log_file);
        text += "\n# " + job_name(*j) + "\nfailed=0\n";
        // The first record line is the start time and the log's byte count before the run (0 when
        // there is no log or it does not exist yet), so the judge can tell what this run appended.
        text += "echo \"$(date +%s) " +
                (log.empty() ? std::string("0")
                             : "$( [ -e " + log + " ] && wc -c <" + log + " || echo 0)") +
                "\" >" + record_of(*j, "runs", o) + "\n";
        for (const std::string& line : j->sh) text += line + "\n";
        // failed/N exists only when a pass failed.
        text += "[ \"$failed\" = 0 ] || : >" + record_of(*j, "failed", o) + "\n";
        text += "date +%s >>" + record_of(*j, "runs", o) + "\n";
        // A job the judge finds did not produce its file sets the task's exit status to 1, but the
        // task's later jobs still run.
        text += "\"$tools/quorbel-cli\" --judge " + sh_quoted(o.folder) + " " +
                std::to_string(j->number) + " || status=1\n";
    }
    return text + "exit $status\n";
}

// The jobs as the judge and the report read them (node_report.h): three
// lines a job, its number with its target size and whether it runs a later
// pass, its final file, its log.
std::string jobs_text(const std::vector<Job>& jobs) {
    // With a target size of 700000000 and a later pass, job 3 gives "3 700000000 1", then its
    // final file, then its log; a job with no log gives an empty third line.
    std::string text;
    for (const Job& j : jobs)
        text += std::to_string(j.number) + " " + std::to_string(j.target_size) + " " +
                (j.later_pass ? "1" : "0") + "\n" + j.final_file + "\n" + j.log_file + "\n";
    return text;
}

// report.txt, in the words of the window's report.
std::string report_text(const SlurmOptions& o) {
    // exec replaces the shell, so the report job's exit status is quorbel-cli's.
    return "#!/bin/sh\n# Once the array has ended: which jobs produced their file.\nexec " +
           sh_quoted(o.tools + "/quorbel-cli") + " --report " + sh_quoted(o.folder) + "\n";
}

// A node's name with "." and ".." resolved and repeated "/" read as one, so
// that two spellings of one file are one name.
std::string same_file_path(const std::string& path) {
    // For example "/data//v/./x/../a.mkv" gives "/data/v/a.mkv". A ".." at the root is dropped,
    // and an empty result is "/".
    std::vector<std::string> parts;
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string sbatch_text(size_t first, size_t count, unsigned cpus, const SlurmOptions& o) {
    // Array indices start at 0 in each sbatch file; `first` shifts them to the task numbers, so
    // the indices of a later file's array name tasks from `first` on.
    std::string text =
        "#!/bin/sh\n#SBATCH --job-name=quorbel\n#SBATCH --array=0-" + std::to_string(count - 1);
    // "%N" lets Slurm run at most N of the array's tasks at once.
    if (o.max_running > 0) text += "%" + std::to_string(o.max_running);
    // Quoted for sbatch, which reads the line as words; the folder holds
    // no quote, '%' or line break (slurm_export refuses those).
    text += "\n#SBATCH --output=\"" + o.folder +
            "log/%A_%a.out\"\n#SBATCH --cpus-per-task=" + std::to_string(cpus) + "\nexec sh " +
            sh_quoted(o.folder) + "task-$((SLURM_ARRAY_TASK_ID";
    if (first > 0) text += " + " + std::to_string(first);
    return text + ")).sh\n";
}

std::string submit_text(const std::vector<std::string>& sbatch_files,
                        const std::set<std::string>& programs, const SlurmOptions& o) {
    // Every program the tasks run is checked before anything is submitted, so a missing tool stops
    // the whole submission instead of failing each task.
    std::string text = "#!/bin/sh\n# Submits the array and the report job; prints the array's "
                       "job id.\ncd " +
                       sh_quoted(o.folder) + " || exit 1\ntools=" + sh_quoted(o.tools) +
                       "\nmissing=''\n";
    for (const std::string& p : programs) {
        // Tools named "$tools/..." must be executable files in the tools folder; any other program
        // is looked up on PATH.
        if (p.rfind("$tools/", 0) == 0)
            text +=
                "[ -x \"" + p + "\" ] || missing=\"$missing " + p.substr(7) + " (in $tools)\"\n";
        else
            text += "command -v " + p + " >/dev/null 2>&1 || missing=\"$missing " + p + "\"\n";
    }
    text += "if [ -n \"$missing\" ]; then echo \"submit.sh: not found:$missing\" >&2; exit 1; fi\n"
            "mkdir -p log\nrm -rf failed runs # the records of an earlier run\nids=''\n";
    // With --parsable, sbatch may print "id;cluster"; ${id%%;*} keeps the id, which is printed and
    // appended to the dependency list as ":id".
    for (const std::string& f : sbatch_files)
        text += "id=$(sbatch --parsable " + f +
                ") || exit 1\nids=\"$ids:${id%%;*}\"\necho \"${id%%;*}\"\n";
    // afterany starts the report once every array has ended, whether its tasks succeeded or
    // failed.
    text += "sbatch --parsable --job-name=quorbel-report --dependency=afterany$ids "
            "--output=log/report.out report.sh >/dev/null || exit 1\n";
    return text;
}

} // namespace

SlurmExport slurm_export(const commands::JobList& lines, const SlurmOptions& o) {
    SlurmExport out;
    // Slurm's --output reads "%" as its own patterns, and the #SBATCH line
    // ends at a line break.
    if (o.folder.find_first_of("%\"\n\r") != std::string::npos) {
        out.refusal = "the export folder " + sh_quoted(o.folder) +
                      " holds a '%', a '\"' or a line break, which Slurm's --output cannot name";
        return out;
    }
    std::vector<Job> jobs;
    std::set<std::string> programs;
    // Jobs are numbered in list order from 1.
    for (const commands::Job& block : commands::live_jobs(lines)) {
        Job job;
        job.number = jobs.size() + 1;
        std::string refusal;
        std::optional<std::string> final_file = node_path(block.final_file, o.maps, refusal);
        // An empty log name stays empty rather than going through node_path, which would give
        // nothing for it.
        std::optional<std::string> log_file = block.log_file.empty()
                                                  ? std::optional<std::string>("")
                                                  : node_path(block.log_file, o.maps, refusal);
        // The loop also stops once mapping the final or log file has set `refusal`; that refusal
        // is reported after the loop.
        for (size_t i = block.first; i < block.end && refusal.empty(); ++i) {
            PosixLine line = posix_line(lines[i], o.maps);
            if (!line.refusal.empty()) {
                out.refusal = "job " + std::to_string(job.number) +
                              " cannot run on a node: " + line.refusal + ", in its line " +
                              lines[i];
                return out;
            }
            if (!line.sh.empty()) job.sh.push_back(line.sh);
            programs.insert(line.programs.begin(), line.programs.end());
            // Every x264 line gets a check of its own status, so a failed early pass fails the job
            // even when later lines succeed.
            if (commands::runs_x264(lines[i])) {
                // A pass that failed fails its job, whatever file it left.
                job.sh.push_back("[ \"$level\" = 0 ] || failed=1");
                const unsigned threads = std::min(commands::x264_threads(lines[i]), 1024u);
                // A line with no thread count takes o.cpus.
                job.cpus = std::max(job.cpus, threads ? threads : o.cpus);
            }
        }
        if (!refusal.empty() || !final_file || !log_file) {
            out.refusal = "job " + std::to_string(job.number) + " cannot run on a node: " + refusal;
            return out;
        }
        // A job needs a final file for the judge to check.
        if (final_file->empty()) {
            out.refusal = "job " + std::to_string(job.number) + " writes no file";
            return out;
        }
        job.final_file = *final_file;
        job.log_file = *log_file;
        // jobs.txt is read line by line, so a name with a line break would shift every field after
        // it.
        if (job.final_file.find_first_of("\n\r") != std::string::npos ||
            job.log_file.find_first_of("\n\r") != std::string::npos) {
            out.refusal = "job " + std::to_string(job.number) +
                          " names a file with a line break, which its report cannot name";
            return out;
        }
        // Target sizes are keyed by the block's first line index in the list.
        auto target = o.target_sizes.find(block.first);
        if (target != o.target_sizes.end()) job.target_size = target->second;
        job.later_pass = block.later_pass;
        // A written file that no map reaches is not counted among the job's writes.
        for (const std::string& f : commands::files_written(lines, block.first, block.end)) {
            std::optional<std::string> w = node_path(f, o.maps, refusal);
            if (w) w = same_file_path(*w);
            if (w && std::find(job.writes.begin(), job.writes.end(), *w) == job.writes.end())
                job.writes.push_back(*w);
        }
        jobs.push_back(std::move(job));
    }
    programs.insert("$tools/quorbel-cli"); // each task's judge, and the report
    if (jobs.empty()) {
        out.refusal = "the list holds no job to run";
        return out;
    }

    // Jobs that write one file go to one task, in list order.
    queue::JobGroups groups(jobs.size());
    // Each file maps to the first job that writes it; every later writer joins that job's group,
    // and a note is added for the user.
    std::map<std::string, size_t> writer;
    for (size_t j = 0; j < jobs.size(); ++j)
        for (const std::string& f : jobs[j].writes) {
            auto [it, first] = writer.emplace(f, j);
            if (first) continue;
            groups.join(it->second, j);
            out.notes.push_back("jobs " + std::to_string(jobs[it->second].number) + " and " +
                                std::to_string(jobs[j].number) + " both write " + f +
                                ": one task runs them one after another");
        }
    std::vector<std::vector<const Job*>> tasks;
    std::map<size_t, size_t> task_of_group;
    // A task is opened when its group's first job is met, so tasks are numbered in order of their
    // first job, and each task holds its jobs in list order.
    for (size_t j = 0; j < jobs.size(); ++j) {
        auto [it, first] = task_of_group.emplace(groups.find(j), tasks.size());
        if (first) tasks.emplace_back();
        tasks[it->second].push_back(&jobs[j]);
    }

    for (size_t t = 0; t < tasks.size(); ++t)
        out.files.emplace_back("task-" + std::to_string(t) + ".sh", task_text(tasks[t], o));
    std::vector<std::string> sbatch_files;
    // At least one task goes in each array, even when max_array_size is 0.
    const size_t per_array = std::max(1u, o.max_array_size);
    // For example, 250 tasks with per_array 100 give quorbel.sbatch (tasks 0-99), quorbel-2.sbatch
    // (100-199) and quorbel-3.sbatch (200-249, count 50).
    for (size_t first = 0; first < tasks.size(); first += per_array) {
        size_t count = std::min(per_array, tasks.size() - first);
        unsigned cpus = 1;
        // Slurm gives every task of an array the same CPU count, so each array asks for the most
        // that any of its jobs needs.
        for (size_t t = first; t < first + count; ++t)
            for (const Job* j : tasks[t]) cpus = std::max(cpus, j->cpus);
        std::string name = first == 0
                               ? "quorbel.sbatch"
                               : "quorbel-" + std::to_string(first / per_array + 1) + ".sbatch";
        sbatch_files.push_back(name);
        out.files.emplace_back(name, sbatch_text(first, count, cpus, o));
    }
    out.files.emplace_back("jobs.txt", jobs_text(jobs));
    out.files.emplace_back("report.sh", report_text(o));
    out.files.emplace_back("submit.sh", submit_text(sbatch_files, programs, o));
    return out;
}

} // namespace cluster
