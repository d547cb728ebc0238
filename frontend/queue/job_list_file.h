// The job list kept between runs ("quorbel.jobs"): every line followed by
// CR LF. What the queue knows of a job beyond its lines is kept in a remark
// right before the job's "@echo." line, which the command interpreter, and
// an older program that reads the file, take as a remark:
//   @rem quorbel job 7 done
//   @rem quorbel job 8 failed: x264 [error]: could not open input file `D:\v\b.y4m'
//   @rem quorbel job 9 waiting size 5242880
// A job gets one when it is running, done or failed, or aims at a target
// size; the other jobs are their lines alone, as they always were.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/commands/job.h"

namespace queue {

using commands::JobList;

// The file's text: every line followed by CR LF.
std::string job_list_file_text(const JobList& lines);
// The same with the remarks of the jobs (read from `lines`) that need one.
std::string job_list_file_text(const JobList& lines, const std::vector<commands::Job>& jobs);

// What a remark keeps of a job.
struct KeptJob {
    uint64_t id = 0;
    commands::JobState state = commands::JobState::waiting;
    std::string reason;
    int64_t target_size = 0;
};
struct KeptList {
    JobList lines;                  // without the remarks
    std::map<size_t, KeptJob> jobs; // by the line of the job's "@echo."
};

// The lines of such a file and the remarks before its jobs; nothing when
// the bytes are not one (a NUL or another control character, a line not
// ended by CR LF, a cut-off last line).
std::optional<KeptList> read_job_list_file(const std::string& bytes);

// A remark's text, and the job it describes (nothing when the line is none).
std::string job_remark(const commands::Job& job);
std::optional<KeptJob> read_job_remark(const std::string& line);

// A state's word: "waiting", "running", "done", "failed", "disabled".
const char* state_word(commands::JobState state);

} // namespace queue
