// What quorbel-cli does on a cluster's node for an export (cluster/
// slurm_export.h): judges one job after its task ran it (--judge DIR N), and
// writes report.txt once the array has ended (--report DIR), both by the
// window's rule for "produced" (queue/produced.h). The export folder holds
// jobs.txt (the jobs: three lines each, "N TARGET LATER", the final file,
// the log), and what the tasks recorded of each job's run: runs/N (the
// start in seconds since 1970 and the log's length then, a line, then the
// end) and failed/N (a pass failed).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/queue/produced.h"
#include "platform/os.h"

namespace cli {

struct NodeJob {
    size_t number = 0;
    int64_t target_size = 0;
    bool later_pass = false;
    std::string final_file, log_file;
};

// The jobs of a jobs.txt; nothing when the text is not one.
std::optional<std::vector<NodeJob>> read_node_jobs(const std::string& text);

// The job's run as its task recorded it in `folder` (ending in "/"); nothing
// when its task did not run it. A run without its end ended now.
std::optional<queue::JobRun> recorded_run(const std::string& folder, const NodeJob& job,
                                          platform::Os& os);

// --judge: 0 when job `number` produced its file; else 1, with a line on
// `err` naming the file and why; 2 for an export folder that holds no such job.
int judge_node_job(const std::string& folder, size_t number, platform::Os& os, std::ostream& err);
// --report: writes report.txt into the folder; 0, or 1 when it cannot.
int write_node_report(const std::string& folder, platform::Os& os, std::ostream& err);

} // namespace cli
