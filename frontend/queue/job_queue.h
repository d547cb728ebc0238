// The job list of the "Job" page and what the queue knows of its jobs: the
// lines (the stored and editable form), the selected line, each job read
// from its block (commands::Job) with its id and state, and quorbel.jobs,
// which keeps them between runs (job_list_file.h).
//
// A job's state follows its lines: a job whose lines all carry "@rem " is
// done when the queue marked it so and disabled otherwise; a live one is
// failed when its last run failed and waiting otherwise; a job a script runs
// is running, and its lines cannot be edited until the script has ended.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/commands/job.h"
#include "frontend/queue/job_list_editing.h"
#include "platform/os.h"

namespace queue {

class JobQueue {
  public:
    JobQueue(platform::Os& os, std::string file) : os_(os), file_(std::move(file)) {}

    const commands::JobList& lines() const { return lines_; }
    // Every block of the list, in order, live or not.
    const std::vector<commands::Job>& jobs() const { return jobs_; }
    // The job with this id; nothing when the list holds it no more.
    const commands::Job* job(uint64_t id) const;
    // The job whose block holds line `at`.
    const commands::Job* job_at(size_t at) const;

    int selected() const { return selected_; }
    bool has_selection() const {
        return selected_ >= 0 && static_cast<size_t>(selected_) < lines_.size();
    }
    void select(int line) { selected_ = line; }

    // The list of the last run. A damaged file is set aside and the list
    // starts empty; what the user is then told, or nothing.
    std::optional<std::string> load();
    // Writes the list into its file after a change. When that fails, what
    // the user is told: once, until a write works again.
    std::optional<std::string> keep();

    // The edits of the list. Each returns the first line whose text changed.
    // A job's block: its lines, the frames its input measured and the size
    // it aims at (0: not known, none).
    size_t append_job(const commands::JobList& block, int64_t frames = 0, int64_t target_size = 0);
    size_t append_line(const std::string& line);
    // Lines as they stand: blocks and the lines between them.
    size_t append_lines(const commands::JobList& lines);
    // Why a line cannot be edited now (it belongs to a running job); nothing
    // when it can.
    std::optional<std::string> locked(size_t at) const;
    size_t replace_line(size_t at, std::string text);
    size_t swap_lines(size_t a, size_t b);
    size_t toggle_disabled_line(size_t at);
    // "del": the block around the line (see job_list_editing.h).
    size_t delete_block_at(size_t at);
    void clear();
    // The whole list replaced (tests and older callers); every job waits.
    void assign(commands::JobList lines);

    // What the runner learns. A job that runs; a job that produced its file
    // is done (its lines marked as "Disable" marks them, so that no script
    // runs it again); one that failed, with the reason; one that is left to
    // run again; a multi-pass job's pass that ended (line `line` of its block).
    void set_running(uint64_t id);
    // False when the list holds the job no more.
    bool set_done(uint64_t id);
    void set_failed(uint64_t id, std::string reason);
    void set_waiting(uint64_t id);
    bool set_pass_done(uint64_t id, size_t line);
    // The jobs a script runs now.
    const std::set<uint64_t>& running() const { return running_; }

  private:
    // The jobs read again from line `from` on after an edit there; what the
    // queue knew of each job is kept, and each job's state follows its lines.
    void reread(size_t from);
    // Line `at` was edited (`was_marker`: it was "@echo." or "@echo+"): its
    // job alone is read again, or the blocks from there when a marker came
    // or went.
    void reread_line(size_t at, bool was_marker);
    commands::Job* find(uint64_t id);

    platform::Os& os_;
    std::string file_;
    commands::JobList lines_;
    std::vector<commands::Job> jobs_;
    std::set<uint64_t> running_;
    uint64_t next_id_ = 1;
    int selected_ = no_selection;
    bool failing_ = false;
};

} // namespace queue
