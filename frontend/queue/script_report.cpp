/*
 * Builds the message shown when a queue script ends. script_words names the script by its place
 * among those run at once. script_report counts the jobs that produced their file and says how
 * many were marked done. It then adds sections for sizes reached, target sizes missed and jobs
 * that left no file, each only when it has entries.
 */
#include "frontend/queue/script_report.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/commands/text_parts.h"

namespace queue {

std::string script_words(const std::string& script, size_t scripts) {
    // A script that runs alone needs no ordinal.
    if (scripts <= 1) return "The queue";
    static const char* const ordinals[] = {"first", "second",  "third",  "fourth", "fifth",
                                           "sixth", "seventh", "eighth", "ninth",  "tenth"};
    // temp.bat is the first, tempN.bat the N-th.
    size_t n = 1;
    // Names longer than 8 characters have something between "temp" and the four-character
    // extension, while "temp.bat" (exactly 8) stays the first. For "temp12.bat", substr(4, 2) is
    // "12", which gives "The queue's script 12". A name with no digits there makes strtoul give 0.
    if (script.size() > 8 && commands::begins_with(script, "temp"))
        n = std::strtoul(script.substr(4, script.size() - 8).c_str(), nullptr, 10);
    // For example, n of 2 picks ordinals[1], giving "The queue's second script".
    if (n >= 1 && n <= 10) return std::string("The queue's ") + ordinals[n - 1] + " script";
    return "The queue's script " + std::to_string(n);
}

std::string script_report(const std::string& who, const std::vector<JobResult>& jobs,
                          size_t marked) {
    if (jobs.empty()) return who + " has ended; it ran no job.";
    size_t made = 0;
    std::string sizes, missing, missed;
    for (const JobResult& job : jobs) {
        const Outcome& o = job.outcome;
        const std::string log = job.log_file.empty() ? " (no log)" : " (log: " + job.log_file + ")";
        // What x264 said, each line indented under the file.
        std::string said;
        for (const std::string& line : commands::split_lines(o.x264_said)) said += "\n  " + line;
        // Every produced file counts toward `made`, but a size line appears only for a job that
        // has a target size.
        if (o.produced()) {
            ++made;
            if (job.target_size > 0)
                sizes += "\n" + job.final_file + ": " + size_words(o.size, job.target_size);
        } else if (o.verdict == Verdict::missed_size) {
            missed +=
                "\n" + job.final_file + ": " + size_words(o.size, job.target_size) + log + said;
        } else {
            missing += "\n" + job.final_file + log;
            if (!o.reason.empty()) missing += "\n  " + o.reason;
            missing += said;
        }
    }
    std::string text = who + " has ended: " + std::to_string(made) + " of " +
                       std::to_string(jobs.size()) + (jobs.size() == 1 ? " job" : " jobs") +
                       " produced " + (jobs.size() == 1 ? "its" : "their") + " file.";
    // The marked-done sentence has three forms: one for all jobs, one for a single job, and one
    // for several. When marked is 0, nothing is added.
    if (marked == jobs.size())
        text += marked == 1 ? " It is marked done: \"Start\" does not run it again."
                            : " They are marked done: \"Start\" does not run them again.";
    else if (marked == 1)
        text += " The job that did is marked done: \"Start\" runs only the others.";
    else if (marked > 1)
        text += " The " + std::to_string(marked) +
                " jobs that did are marked done: \"Start\" runs only the others.";
    if (!sizes.empty()) text += "\n\nSizes reached:" + sizes;
    if (!missed.empty())
        text += "\n\nMissed the target size by more than " +
                std::to_string(static_cast<int>(size_tolerance * 100 + 0.5)) + "%:" + missed;
    if (!missing.empty()) text += "\n\nNo file came from:" + missing;
    return text;
}

} // namespace queue
