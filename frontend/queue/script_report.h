// What the window tells when a script of the queue has ended, or when the
// queue was stopped: how many of its jobs produced their file (produced.h),
// that those are marked done, the sizes target-size jobs reached, and each
// job that did not produce its file, with its log and what x264 said:
//   The queue has ended: 1 of 2 jobs produced their file. The job that did is marked done:
//   "Start" runs only the others.
//
//   No file came from:
//   D:\v\b.mkv (log: C:\enc\log\b.y4m.txt)
//     x264 [error]: could not open input file `D:\v\b.y4m'
#pragma once

#include <string>
#include <vector>

#include "frontend/queue/produced.h"

namespace queue {

// One job's run as the report tells it.
struct JobResult {
    std::string final_file, log_file;
    int64_t target_size = 0;
    Outcome outcome;
};

// The words for a script of the queue: "The queue" when it runs alone
// (`scripts` 1), else "The queue's second script" for temp2.bat.
std::string script_words(const std::string& script, size_t scripts);

// The message, for `who` (script_words): `marked` of the jobs that
// produced their file were marked done.
std::string script_report(const std::string& who, const std::vector<JobResult>& jobs,
                          size_t marked = 0);

} // namespace queue
