/*
 * Keeps the job list's lines together with the jobs read from them, and carries each job's id,
 * state, reason, frames and target size across edits. jobs_ stays sorted by first line, each job
 * covering [first, end), and running_ holds the ids whose scripts run. Every edit changes lines_
 * first and then reads again: reread redoes the jobs from the edit on and matches them with the
 * old ones, while reread_line redoes only the job around a non-marker line. load and keep pass the
 * list to and from the file in its remark format.
 */
#include "frontend/queue/job_queue.h"

#include <algorithm>

#include "frontend/commands/text_parts.h"
#include "frontend/queue/job_list_file.h"

namespace queue {

using commands::Job;
using commands::JobState;

namespace {

// A job's state after its lines changed: done and failed hold while the
// lines still say so (all marked, still live).
JobState follow(JobState was, bool live, bool running) {
    // Running wins; otherwise a done job whose lines were enabled again waits to run again, and a
    // failed job that is no longer live becomes disabled.
    if (running) return JobState::running;
    switch (was) {
    case JobState::done: return live ? JobState::waiting : JobState::done;
    case JobState::failed: return live ? JobState::failed : JobState::disabled;
    default: return live ? JobState::waiting : JobState::disabled;
    }
}

void mark(std::string& line) {
    if (!commands::begins_with(line, "@rem ")) line.insert(0, "@rem ");
}

} // namespace

const Job* JobQueue::job(uint64_t id) const {
    for (const Job& j : jobs_)
        if (j.id == id) return &j;
    return nullptr;
}

Job* JobQueue::find(uint64_t id) {
    return const_cast<Job*>(static_cast<const JobQueue*>(this)->job(id));
}

const Job* JobQueue::job_at(size_t at) const {
    auto it = std::upper_bound(jobs_.begin(), jobs_.end(), at,
                               [](size_t line, const Job& j) { return line < j.first; });
    if (it == jobs_.begin()) return nullptr;
    --it;
    return at < it->end ? &*it : nullptr;
}

void JobQueue::reread(size_t from) {
    size_t k = 0;
    while (k < jobs_.size() && jobs_[k].end <= from) ++k;
    // Jobs ending at or before `from` stay untouched; reading starts at the first line of the
    // first job that may hold the edit, or at `from` when none follows.
    const size_t start = k < jobs_.size() ? std::min(from, jobs_[k].first) : from;
    std::vector<Job> old(jobs_.begin() + static_cast<long>(k), jobs_.end());
    jobs_.erase(jobs_.begin() + static_cast<long>(k), jobs_.end());
    std::vector<Job> fresh = commands::read_jobs(lines_, start);
    std::vector<const Job*> was(fresh.size(), nullptr);
    // The job that held the edit keeps what was known of it; so do the jobs
    // after the edit, matched from the end of the list.
    size_t front = 0;
    // The first fresh job inherits from the first old one only when both start on the same line
    // and that line is not after the edit.
    if (!old.empty() && !fresh.empty() && old[0].first <= from && fresh[0].first == old[0].first)
        was[front++] = &old[0];
    // Pairs by count from the end: with three old jobs, four fresh ones and the first matched, old
    // 2 and 1 go to fresh 3 and 2, and fresh 1 is new.
    for (size_t a = old.size(), b = fresh.size(); a > front && b > front;) was[--b] = &old[--a];
    for (size_t i = 0; i < fresh.size(); ++i) {
        Job& j = fresh[i];
        if (was[i]) {
            j.id = was[i]->id;
            j.reason = was[i]->reason;
            j.frames = was[i]->frames;
            j.target_size = was[i]->target_size;
        } else {
            j.id = next_id_++;
        }
        // follow turns the inherited state into what the lines now say, and only a failed job
        // keeps its reason.
        j.state = follow(was[i] ? was[i]->state : JobState::waiting, j.live, running_.count(j.id));
        if (j.state != JobState::failed) j.reason.clear();
        jobs_.push_back(std::move(j));
    }
}

void JobQueue::reread_line(size_t at, bool was_marker) {
    const bool marker = commands::starts_block(lines_[at]) || commands::ends_block(lines_[at]);
    const Job* held = job_at(at);
    // A line outside every block that stays a non-marker changes no job, so nothing is read again.
    if (was_marker || marker || !held) {
        // The blocks themselves may have changed: read them all from there.
        if (was_marker || marker) reread(at);
        return;
    }
    // The line stays in its job: that job is read again, the others stay.
    const size_t k = static_cast<size_t>(held - jobs_.data());
    Job fresh = commands::read_jobs(lines_, jobs_[k].first).front();
    fresh.id = jobs_[k].id;
    fresh.reason = jobs_[k].reason;
    fresh.frames = jobs_[k].frames;
    fresh.target_size = jobs_[k].target_size;
    fresh.state = follow(jobs_[k].state, fresh.live, running_.count(fresh.id));
    if (fresh.state != JobState::failed) fresh.reason.clear();
    jobs_[k] = std::move(fresh);
}

std::optional<std::string> JobQueue::load() {
    if (!os_.file_exists(file_)) return std::nullopt;
    std::optional<std::string> bytes = os_.read_file(file_);
    if (!bytes)
        return "Cannot read " + file_ + ": " + os_.last_error() + ". The job list starts empty.";
    std::optional<KeptList> read = read_job_list_file(*bytes);
    if (!read) {
        // When setting the file aside fails, the message names the file itself.
        std::string kept = os_.set_aside(file_).value_or(file_);
        return file_ + " is damaged and was not read; it is kept as " + kept +
               ". The job list starts empty.";
    }
    lines_ = std::move(read->lines);
    jobs_ = commands::read_jobs(lines_);
    // next_id_ is raised past every kept id before the loop, so an id given to a job without a
    // remark cannot equal one that a later job keeps.
    for (const auto& [line, kept] : read->jobs) next_id_ = std::max(next_id_, kept.id + 1);
    for (Job& j : jobs_) {
        auto it = read->jobs.find(j.first);
        // A kept id that a job in the list already holds is not taken again; this job gets a new
        // one.
        if (it != read->jobs.end() && !job(it->second.id)) {
            j.id = it->second.id;
            j.reason = it->second.reason;
            j.target_size = it->second.target_size;
            // Nothing runs before the queue is resumed (runner.h).
            JobState was =
                it->second.state == JobState::running ? JobState::waiting : it->second.state;
            j.state = follow(was, j.live, false);
        } else {
            j.id = next_id_++;
            j.state = follow(JobState::waiting, j.live, false);
        }
        if (j.state != JobState::failed) j.reason.clear();
    }
    return std::nullopt;
}

std::optional<std::string> JobQueue::keep() {
    if (os_.write_file(file_, job_list_file_text(lines_, jobs_))) {
        failing_ = false;
        return std::nullopt;
    }
    // Only the first of a run of failed writes is reported; a write that succeeds starts reporting
    // again.
    if (failing_) return std::nullopt;
    failing_ = true;
    return "Cannot write " + file_ + ": " + os_.last_error();
}

size_t JobQueue::append_job(const commands::JobList& block, int64_t frames, int64_t target_size) {
    const size_t at = lines_.size();
    lines_.insert(lines_.end(), block.begin(), block.end());
    reread(at);
    // Every job the appended lines form gets these frames and target size, not only the first.
    for (Job& j : jobs_)
        if (j.first >= at) j.frames = frames, j.target_size = target_size;
    return at;
}

size_t JobQueue::append_line(const std::string& line) {
    return append_lines({line});
}

size_t JobQueue::append_lines(const commands::JobList& lines) {
    const size_t at = lines_.size();
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    reread(at);
    return at;
}

std::optional<std::string> JobQueue::locked(size_t at) const {
    const Job* j = job_at(at);
    if (!j || !running_.count(j->id)) return std::nullopt;
    return "This line belongs to a job that is running: its script runs the lines as they "
           "were when it started. Stop the queue to change them.";
}

namespace {

bool is_marker(const std::string& line) {
    return commands::starts_block(line) || commands::ends_block(line);
}

} // namespace

size_t JobQueue::replace_line(size_t at, std::string text) {
    const bool was_marker = is_marker(lines_[at]);
    lines_[at] = std::move(text);
    reread_line(at, was_marker);
    return at;
}

size_t JobQueue::swap_lines(size_t a, size_t b) {
    const size_t low = std::min(a, b);
    const bool markers = is_marker(lines_[a]) || is_marker(lines_[b]);
    std::swap(lines_[a], lines_[b]);
    // Two lines of one job change places within it; a marker moved changes
    // what the blocks hold.
    if (markers) {
        reread(low);
    } else {
        reread_line(a, false);
        reread_line(b, false);
    }
    return low;
}

size_t JobQueue::toggle_disabled_line(size_t at) {
    const bool was_marker = is_marker(lines_[at]);
    toggle_disabled(lines_[at]);
    reread_line(at, was_marker);
    return at;
}

size_t JobQueue::delete_block_at(size_t at) {
    // The jobs after the block move up; the others stay as they are.
    const Job* held = job_at(at);
    const size_t first = held ? held->first : at;
    const size_t count = held ? held->end - held->first : 1;
    // A marker outside every job is left to delete_block, which bounds its block itself; the jobs
    // are then read again from the index it returns.
    if (!held && is_marker(lines_[at])) {
        int selected = static_cast<int>(at);
        reread(delete_block(lines_, selected));
        return at;
    }
    lines_.erase(lines_.begin() + static_cast<long>(first),
                 lines_.begin() + static_cast<long>(first + count));
    if (held) jobs_.erase(jobs_.begin() + (held - jobs_.data()));
    for (Job& j : jobs_)
        if (j.first > first) j.first -= count, j.end -= count;
    // A block whose end was edited away ran up to the next block: the one
    // before may now run further.
    const Job* before = first > 0 ? job_at(first - 1) : nullptr;
    // An unended job before the removed range ran up to it, so it is read again and may now take
    // in the lines that moved up.
    if (before && !before->ended) reread(before->first);
    return first;
}

void JobQueue::clear() {
    // The blocks of running jobs stay: their scripts run them.
    commands::JobList kept;
    for (const Job& j : jobs_)
        if (running_.count(j.id))
            kept.insert(kept.end(), lines_.begin() + static_cast<long>(j.first),
                        lines_.begin() + static_cast<long>(j.end));
    std::vector<Job> running;
    for (const Job& j : jobs_)
        if (running_.count(j.id)) running.push_back(j);
    lines_ = std::move(kept);
    jobs_ = commands::read_jobs(lines_);
    // The kept lines follow the order of jobs_, so the jobs read from them take the running jobs'
    // ids pairwise in that order.
    for (size_t i = 0; i < jobs_.size() && i < running.size(); ++i) {
        jobs_[i].id = running[i].id;
        jobs_[i].frames = running[i].frames;
        jobs_[i].target_size = running[i].target_size;
        jobs_[i].state = JobState::running;
    }
    selected_ = no_selection;
}

void JobQueue::assign(commands::JobList lines) {
    lines_ = std::move(lines);
    jobs_.clear();
    // Every job then gets a new id from next_id_, which keeps counting, and none is running.
    running_.clear();
    reread(0);
}

void JobQueue::set_running(uint64_t id) {
    if (Job* j = find(id)) {
        running_.insert(id);
        j->state = JobState::running;
        j->reason.clear();
    }
}

bool JobQueue::set_done(uint64_t id) {
    // The id leaves running_ first so that the re-read does not make the job running again.
    running_.erase(id);
    Job* j = find(id);
    if (!j) return false;
    for (size_t i = j->first; i < j->end; ++i)
        if (commands::line_kind(lines_[i]) != commands::LineKind::marker) mark(lines_[i]);
    j->state = JobState::done;
    reread(j->first);
    return true;
}

void JobQueue::set_failed(uint64_t id, std::string reason) {
    running_.erase(id);
    if (Job* j = find(id)) {
        j->state = j->live ? JobState::failed : JobState::disabled;
        j->reason = j->live ? std::move(reason) : "";
    }
}

void JobQueue::set_waiting(uint64_t id) {
    running_.erase(id);
    if (Job* j = find(id)) {
        j->state = j->live ? JobState::waiting : JobState::disabled;
        j->reason.clear();
    }
}

bool JobQueue::set_pass_done(uint64_t id, size_t line) {
    Job* j = find(id);
    // `line` counts from the job's first line, and anything at or past its end is refused. The job
    // stays running, since running_ still holds its id.
    if (!j || j->first + line >= j->end) return false;
    mark(lines_[j->first + line]);
    reread(j->first + line);
    return true;
}

} // namespace queue
