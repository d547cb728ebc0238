// The scripts "Start" has started, watched until they end. While they run,
// the watch follows their jobs for the window's title, its progress bar and
// the Job page: which job each script runs now, the passes its log has
// framed, the progress x264 shows in the script's console.
//
// A script runs its jobs one after another, so a job is over only when its
// script has gone past it: a later job of the script has begun, or the
// script has ended. A job has begun when its log frames a pass that is its
// own (jobs of one script that share a log take its passes in their order)
// or a file no earlier job of the script writes was written during the run.
// So the count of done jobs never runs ahead of the scripts.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/commands/job.h"
#include "frontend/queue/queue_progress.h"
#include "platform/os.h"
#include "platform/processes.h"

namespace queue {

// How often the running scripts are looked at.
constexpr int watch_interval_ms = 500;

// A job of a running script, as its lines stood when the script started,
// and what the watch has learnt of it.
struct WatchedJob {
    commands::Job job;       // its place, files and id when it started
    commands::JobList lines; // its block's lines, as the script runs them
    int64_t log_from = 0;    // where its log stood when the script started
    int64_t run_from = -1;   // where in the log its own first pass began; -1: not seen
    int passes_started = 0, passes_ended = 0;
    int64_t frames = 0; // 0: not known
    bool begun = false, ended = false;
};

// The passes a log has framed since its script started, and where.
struct WatchedLog {
    int64_t seen = 0;            // read up to here
    std::vector<int64_t> starts; // where each "StartTime:" line begins
    int ends = 0;                // "EndTime:" lines
};

// A script as it is watched.
struct WatchedScript {
    uint32_t pid = 0;
    std::string name;
    int64_t started = 0; // Os::now() at the start
    int64_t created = 0; // the process's creation, as Processes::created gives it
    std::vector<WatchedJob> jobs;
    std::map<std::string, WatchedLog> logs; // by the name the lines give
};

// The jobs of `jobs` (read from `lines`) as a script starting now runs
// them, each with its log's present length.
WatchedScript watched_script(uint32_t pid, std::string name, int64_t started,
                             const commands::JobList& lines, const std::vector<commands::Job>& jobs,
                             platform::Os& os);

class ScriptWatch {
  public:
    ScriptWatch(platform::Os& os, platform::Processes& processes)
        : os_(os), processes_(processes) {}

    // A script started now (or, with `again`, one of an earlier run that
    // still runs); the progress's clock starts at its start.
    void started(WatchedScript script, bool again = false);
    // The oldest started script still waiting for its idle class.
    std::optional<uint32_t> take_waiting();
    // Reads what the running scripts' jobs have done since the last look.
    void follow();
    // The scripts that have ended since the last look, in the order they
    // ended, with the time they were seen to end (Os::now()).
    struct Ended {
        WatchedScript script;
        int64_t ended;
    };
    std::vector<Ended> look();
    // The scripts taken out of the watch (Stop).
    std::vector<WatchedScript> take_all();
    bool watching() const { return !running_.empty(); }
    const std::vector<WatchedScript>& running() const { return running_; }
    // Every file the running scripts' jobs write.
    std::vector<std::string> files_written() const;
    // The whole queue's fraction done, never falling while scripts run;
    // nothing before any progress is known.
    std::optional<double> fraction() const { return shown_; }
    // "quorbel" when nothing runs, else the progress title (queue_progress.h).
    std::string title() const;
    // A running job's state for the Job page: its pass and the running
    // pass's fraction; nothing for a job no script runs now.
    struct JobProgressShown {
        int pass = 0, passes = 0;
        std::optional<double> fraction;
        bool begun = false;
    };
    std::optional<JobProgressShown> progress_of(uint64_t id) const;
    // Whether the script that runs the job has gone past it (it is judged
    // when the script ends).
    bool gone_past(uint64_t id) const;

  private:
    platform::Os& os_;
    platform::Processes& processes_;
    std::deque<uint32_t> waiting_;
    std::vector<WatchedScript> running_;
    std::map<uint64_t, JobProgressShown> shown_jobs_;
    std::optional<double> shown_;
    int64_t since_ = 0; // when the scripts watched now began
};

} // namespace queue
