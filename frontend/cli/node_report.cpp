/*
 * Reads an export folder's jobs.txt into numbered jobs, turns each job's file under runs/ and its
 * marker under failed/ into a run, and judges that run with queue::judge. judge_node_job checks
 * one job and answers through its exit code and one error line; write_node_report judges every
 * listed job and writes report.txt through queue::script_report. `folder` must already end with
 * its separator, since file names are appended to it directly.
 */
#include "frontend/cli/node_report.h"

#include <cstdlib>
#include <sstream>

#include "frontend/commands/text_parts.h"
#include "frontend/queue/script_report.h"

namespace cli {

namespace {

// A missing file and unreadable contents both give nullopt and the same one-line message.
std::optional<std::vector<NodeJob>> jobs_in(const std::string& folder, platform::Os& os,
                                            std::ostream& err) {
    std::optional<std::string> text = os.read_file(folder + "jobs.txt");
    std::optional<std::vector<NodeJob>> jobs = text ? read_node_jobs(*text) : std::nullopt;
    if (!jobs) err << "quorbel-cli: " << folder << "jobs.txt is not the list of an export\n";
    return jobs;
}

// What the report and the judge say of a job that did not produce its file.
std::string why_not(const queue::Outcome& o) {
    // Preference goes to a stated reason, then to what x264 said, and only then to a text picked
    // by the verdict.
    if (!o.reason.empty()) return o.reason;
    if (!o.x264_said.empty()) return o.x264_said;
    return o.verdict == queue::Verdict::not_written ? "its file was not written by this run"
                                                    : "no file came from it";
}

} // namespace

// Each job takes three lines: a head "number target_size later", the final file and the log file;
// "7 0 1" gives job 7 with no target size and a later pass. A line count not divisible by three, a
// head that does not parse, or a number of 0 rejects the whole list.
std::optional<std::vector<NodeJob>> read_node_jobs(const std::string& text) {
    std::vector<std::string> lines = commands::split_lines(text);
    if (lines.size() % 3 != 0) return std::nullopt;
    std::vector<NodeJob> jobs;
    for (size_t i = 0; i < lines.size(); i += 3) {
        NodeJob job;
        std::istringstream head(lines[i]);
        int later = 0;
        if (!(head >> job.number >> job.target_size >> later) || job.number == 0)
            return std::nullopt;
        job.later_pass = later != 0;
        job.final_file = lines[i + 1];
        job.log_file = lines[i + 2];
        jobs.push_back(job);
    }
    return jobs;
}

std::optional<queue::JobRun> recorded_run(const std::string& folder, const NodeJob& job,
                                          platform::Os& os) {
    const std::string n = std::to_string(job.number);
    std::optional<std::string> record = os.read_file(folder + "runs/" + n);
    if (!record) return std::nullopt;
    std::istringstream in(*record);
    queue::JobRun run;
    // The record holds the start and the log offset, then optionally the end; with no end, the
    // current time stands in for it.
    if (!(in >> run.started >> run.log_from)) return std::nullopt;
    if (!(in >> run.ended)) run.ended = os.now();
    run.final_file = job.final_file;
    run.log_file = job.log_file;
    run.target_size = job.target_size;
    run.later_pass = job.later_pass;
    // Only the presence of failed/N counts; its contents are not read.
    run.failed_status = os.file_exists(folder + "failed/" + n);
    return run;
}

int judge_node_job(const std::string& folder, size_t number, platform::Os& os, std::ostream& err) {
    std::optional<std::vector<NodeJob>> jobs = jobs_in(folder, os, err);
    // Exit codes: 2 when the list is unreadable or lacks the job, 1 when there is no record or no
    // file was produced, 0 when it was.
    if (!jobs) return 2;
    for (const NodeJob& job : *jobs) {
        // With duplicate numbers, only the first matching job is judged.
        if (job.number != number) continue;
        std::optional<queue::JobRun> run = recorded_run(folder, job, os);
        if (!run) {
            err << "quorbel-cli: job " << number << " (" << job.final_file
                << ") has no record of its run\n";
            return 1;
        }
        queue::Outcome o = queue::judge(*run, os);
        if (o.produced()) return 0;
        err << "quorbel-cli: job " << number << " did not produce " << job.final_file << ": "
            << why_not(o) << "\n";
        return 1;
    }
    err << "quorbel-cli: " << folder << "jobs.txt holds no job " << number << "\n";
    return 2;
}

int write_node_report(const std::string& folder, platform::Os& os, std::ostream& err) {
    std::optional<std::vector<NodeJob>> jobs = jobs_in(folder, os, err);
    // An unreadable list gives 1 here, not the 2 judge_node_job returns.
    if (!jobs) return 1;
    std::vector<queue::JobResult> results;
    for (const NodeJob& job : *jobs) {
        queue::JobResult result{job.final_file, job.log_file, job.target_size, {}};
        if (std::optional<queue::JobRun> run = recorded_run(folder, job, os))
            result.outcome = queue::judge(*run, os);
        else
            result.outcome.reason = "its task did not run it";
        results.push_back(result);
    }
    const std::string path = folder + "report.txt";
    if (!os.write_file(path, queue::script_report("The array", results) + "\n")) {
        err << "quorbel-cli: cannot write " << path << ": " << os.last_error() << "\n";
        return 1;
    }
    return 0;
}

} // namespace cli
