// Whether a run of a job produced its file: the one rule that the window,
// quorbel-cli and the cluster's report job share. A job produced its file
// when, besides the status of its passes where the system tells it,
//   - the final file is there and not empty,
//   - it was last written during the run (not before it, and not in the
//     future of its end),
//   - what the run appended to the job's log holds no "x264 [error]" line,
//     and every pass that wrote x264's output there ended with x264's own
//     last line ("encoded 250 frames, ..."),
//   - its container does not tell that it was cut short (videoend: a
//     Matroska file without its duration, an MP4 file without its index),
//   - and a multi-pass target-size job's file is within 5% of its target
//     (x264's one pass aims at an average bitrate, not a size: its size is
//     told, not judged).
// Under wine x264's output does not reach the logs; the container and the
// size still tell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/os.h"

namespace queue {

// What a run of one job left, as the rule reads it.
struct JobRun {
    std::string final_file;
    std::string log_file; // empty: it keeps none
    int64_t log_from = 0; // the log's length when the job's run began
    int64_t started = 0;  // the run, in Os::now seconds
    int64_t ended = 0;
    int64_t target_size = 0;    // bytes; 0: none
    bool later_pass = false;    // it ran a later pass, which x264 fits to the size
    bool failed_status = false; // a pass's exit status told it failed (where it is known)
};

enum class Verdict {
    produced,
    no_file,     // missing or empty
    not_written, // last written before the run, or after its end
    failed,      // a pass failed: its status, or x264's error in the log
    unfinished,  // x264's log has no last line, or the container tells it was cut short
    missed_size, // more than 5% from its target
};

struct Outcome {
    Verdict verdict = Verdict::no_file;
    int64_t size = 0; // the final file's size; 0: none
    // Why not, in our words (the video cut short, the size missed), and what
    // x264 said: the last line of the run's log, or for a missed size its
    // warnings ("x264 [warning]: 2pass curve failed to converge"). Either
    // may be empty.
    std::string reason;
    std::string x264_said;
    bool produced() const { return verdict == Verdict::produced; }
};

// The largest share a target-size job may miss its target by.
constexpr double size_tolerance = 0.05;

Outcome judge(const JobRun& run, platform::Os& os);

// What the run appended to the job's log (from `log_from` on), CR LF read as
// LF; empty when there is none.
std::string log_part(const JobRun& run, platform::Os& os);
// The last line of a log part, runlog's frame lines aside (x264 states there
// why it stopped); empty when there is none.
std::string last_log_line(const std::string& part);

// Whether the job's final file is there and its container tells that the
// program writing it did not finish it.
bool cut_short(const std::string& file, platform::Os& os);

// "5,242,880 bytes" and "a target of 5,242,880 bytes (-44.7%)", for reports.
std::string size_words(int64_t size, int64_t target);

} // namespace queue
