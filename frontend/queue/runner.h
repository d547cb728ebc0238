// The scripts that run the queue: "Start" shares the jobs that wait among
// the scripts it runs at once (job_sharing.h), writes each into the program
// folder ("temp.bat", "temp2.bat", ...; batch_script.h) and starts it
// through the process seam; a timer follows them (script_watch.h) and, when
// one ends, each of its jobs is judged (produced.h): done, failed, or left
// to wait when the script stopped before it. "Stop" ends the scripts and
// every program they started. quorbel.running (running_record.h) names
// the running scripts and their jobs, so that a window started again after
// a stop watches those that still run and judges the others (resume).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/queue/job_queue.h"
#include "frontend/queue/script_report.h"
#include "frontend/queue/script_watch.h"
#include "platform/os.h"
#include "platform/processes.h"

namespace queue {

class Runner {
  public:
    // `folder`: the program's folder, ending in its separator, where the
    // scripts are written and run; `record`: quorbel.running there.
    Runner(platform::Os& os, platform::Processes& processes, std::string folder,
           std::string record);

    // "Start": the queue's jobs that wait, shared among `at_once` scripts.
    struct Started {
        size_t scripts = 0; // started, and watched
        size_t left = 0;    // jobs left for later: they write what a running script writes
        size_t jobs = 0;    // jobs the scripts run
        // Why a script could not be written: the file and the reason. The
        // scripts written before it run.
        std::string problem;
    };
    Started start(JobQueue& queue, size_t at_once);

    // The oldest started script still waiting for its idle class.
    std::optional<uint32_t> take_waiting() { return watch_.take_waiting(); }

    // A look at the running scripts: their progress followed, and each one
    // that has ended settled: a message for each.
    std::vector<std::string> look(JobQueue& queue);

    // "Stop": every running script and the programs it started are ended;
    // the jobs that had produced their file are done, the others wait to
    // run again (a multi-pass job whose first pass had ended goes on from
    // its second). What the user is told.
    std::string stop(JobQueue& queue);

    // At start-up: the scripts an earlier window started, as quorbel.running
    // records them. Those that still run are watched again; for the others,
    // each job that produced its file is done and the one they stopped in
    // waits again. What the user is told, once; nothing when there was no
    // record.
    std::optional<std::string> resume(JobQueue& queue);

    bool running() const { return watch_.watching(); }
    std::string title() const { return watch_.title(); }
    std::optional<double> fraction() const { return watch_.fraction(); }
    const ScriptWatch& watch() const { return watch_; }
    // Every file the running scripts' jobs write.
    std::vector<std::string> files_written() const { return watch_.files_written(); }
    // Why quorbel.running could not be written when it last failed, once.
    std::optional<std::string> take_record_problem() {
        std::optional<std::string> p = std::move(record_problem_);
        record_problem_.reset();
        return p;
    }

  private:
    // What became of a script's jobs once it has ended at `ended` (Os::now);
    // `stopped`: before its last line (its file is still there). Sets their
    // states; the results of the jobs it ran, and how many of them are done
    // and went on from a later pass.
    struct Settled {
        std::vector<JobResult> results;
        size_t done = 0, resumed = 0, jobs = 0;
    };
    Settled settle(WatchedScript& script, int64_t ended, bool stopped, JobQueue& queue);
    // The script's file and its environment file are removed.
    void remove_script(const std::string& name);
    void keep_record();

    platform::Os& os_;
    platform::Processes& processes_;
    std::string folder_, record_;
    ScriptWatch watch_;
    size_t scripts_at_once_ = 1; // the most scripts that ran at once since the queue was idle
    std::optional<std::string> record_problem_;
};

} // namespace queue
