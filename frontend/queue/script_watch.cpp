/*
 * Follows the scripts "Start" runs until they end. watched_script records each job's block and its
 * log's length at start, and started adds the script to the watch. Each follow call reads the
 * logs' new lines and hands their passes to the jobs in order. It then marks jobs begun and ended
 * and takes the running pass's frames from the console title. From these it builds the per-job
 * progress and the queue's fraction, which only rises until look or take_all removes scripts and
 * resets it.
 */
#include "frontend/queue/script_watch.h"

#include <algorithm>
#include <set>

namespace queue {

WatchedScript watched_script(uint32_t pid, std::string name, int64_t started,
                             const commands::JobList& lines, const std::vector<commands::Job>& jobs,
                             platform::Os& os) {
    WatchedScript script;
    script.pid = pid;
    script.name = std::move(name);
    script.started = started;
    // The jobs are read anew from the lines. Id, frames and target size come from `jobs` by
    // position, so jobs past the end of `jobs` keep what the lines give.
    std::vector<commands::Job> own = commands::live_jobs(lines);
    for (size_t i = 0; i < own.size(); ++i) {
        WatchedJob w;
        w.job = own[i];
        if (i < jobs.size()) {
            w.job.id = jobs[i].id;
            w.job.frames = jobs[i].frames;
            w.job.target_size = jobs[i].target_size;
        }
        w.frames = w.job.frames;
        w.lines.assign(lines.begin() + static_cast<long>(own[i].first),
                       lines.begin() + static_cast<long>(own[i].end));
        if (!w.job.log_file.empty()) {
            std::optional<platform::FileInfo> log = os.file_info(w.job.log_file);
            // A log absent at start counts from 0, so everything it later holds belongs to this
            // run.
            w.log_from = log ? log->size : 0;
            // emplace leaves an existing entry alone, so jobs that share a log share one
            // WatchedLog.
            script.logs.emplace(w.job.log_file, WatchedLog{w.log_from, {}, 0});
        }
        script.jobs.push_back(std::move(w));
    }
    return script;
}

void ScriptWatch::started(WatchedScript script, bool again) {
    // The fraction is of the jobs of the scripts that run: it starts anew
    // whenever they change; a script watched again brings its own start.
    if (running_.empty()) since_ = script.started;
    since_ = std::min(since_, script.started);
    shown_.reset();
    // A script watched again is not queued for take_waiting.
    if (!again) waiting_.push_back(script.pid);
    running_.push_back(std::move(script));
}

std::optional<uint32_t> ScriptWatch::take_waiting() {
    if (waiting_.empty()) return std::nullopt;
    uint32_t pid = waiting_.front();
    waiting_.pop_front();
    return pid;
}

namespace {

// The whole lines a log has gained since it was last read: where each pass
// began and how many ended. A line cut by the read is read whole next time.
void read_log(const std::string& name, WatchedLog& log, platform::Os& os) {
    std::optional<platform::FileInfo> info = os.file_info(name);
    // Nothing is read while the log has not grown past what was seen, including when it shrank.
    if (!info || info->size <= log.seen) return;
    std::optional<std::string> text =
        os.read_part(name, log.seen, static_cast<size_t>(info->size - log.seen));
    if (!text) return;
    size_t start = 0;
    for (size_t end = text->find('\n'); end != std::string::npos;
         start = end + 1, end = text->find('\n', start)) {
        if (text->compare(start, 10, "StartTime:") == 0)
            log.starts.push_back(log.seen + static_cast<int64_t>(start));
        else if (text->compare(start, 8, "EndTime:") == 0)
            ++log.ends;
    }
    // seen advances only past the last newline. For example, with seen 100 and text "A\nBC", start
    // ends at 2 and seen becomes 102, so "BC" is read again whole next time.
    log.seen += static_cast<int64_t>(start);
}

// The passes each job's log has framed, given to the jobs in their order.
void attribute_passes(WatchedScript& script) {
    std::map<std::string, size_t> next_start, next_end;
    for (WatchedJob& w : script.jobs) {
        const std::string& name = w.job.log_file;
        if (name.empty()) continue;
        const WatchedLog& log = script.logs[name];
        size_t& s = next_start[name];
        size_t& e = next_end[name];
        const size_t passes = static_cast<size_t>(std::max(w.job.passes, 1));
        // s and e count, per log, the passes earlier jobs took, and each job takes at most its own
        // pass count. For example, two 2-pass jobs sharing a log with 3 starts get 2 and 1.
        const size_t started = std::min(passes, log.starts.size() - s);
        const size_t ended = std::min(passes, static_cast<size_t>(log.ends) - e);
        w.passes_started = static_cast<int>(started);
        w.passes_ended = static_cast<int>(ended);
        w.run_from = started > 0 ? log.starts[s] : -1;
        s += started;
        e += ended;
    }
}

// Whether a file of the job that no earlier job of the script writes was
// written since the script started.
bool wrote_own_file(const WatchedScript& script, size_t job, platform::Os& os) {
    // Files an earlier job writes are skipped, because a change to them could come from that job.
    std::set<std::string> earlier;
    for (size_t i = 0; i < job; ++i)
        for (const std::string& f : script.jobs[i].job.writes) earlier.insert(os.case_key(f));
    for (const std::string& f : script.jobs[job].job.writes) {
        if (earlier.count(os.case_key(f))) continue;
        std::optional<platform::FileInfo> info = os.file_info(f);
        if (info && info->modified >= script.started) return true;
    }
    return false;
}

} // namespace

void ScriptWatch::follow() {
    std::vector<JobProgress> all;
    shown_jobs_.clear();
    for (WatchedScript& script : running_) {
        for (auto& [name, log] : script.logs) read_log(name, log, os_);
        attribute_passes(script);
        // Jobs run in order: every job before the last one that has begun
        // has ended. Files are looked at only for the first job not ended
        // and the one after it.
        size_t first_open = 0;
        while (first_open < script.jobs.size() && script.jobs[first_open].ended) ++first_open;
        size_t current = script.jobs.size();
        for (size_t i = first_open; i < script.jobs.size(); ++i) {
            WatchedJob& w = script.jobs[i];
            if (!w.begun)
                w.begun =
                    w.passes_started > 0 || (i <= first_open + 1 && wrote_own_file(script, i, os_));
            // current ends as the last job that has begun; if none has, it stays at jobs.size().
            if (w.begun) current = i;
        }
        // For example, with first_open 1 and job 2 begun, job 1 is marked ended and job 0 already
        // was.
        for (size_t i = first_open; current != script.jobs.size() && i < current; ++i)
            script.jobs[i].ended = true;
        std::optional<std::string> title = processes_.console_title(script.pid);
        std::optional<PassProgress> shown_pass = title ? x264_title_progress(*title) : std::nullopt;
        // With no title, or one not read as progress, frames is 0, so no job shows pass progress.
        const PassProgress pass = shown_pass.value_or(PassProgress{0, 0});
        for (size_t i = 0; i < script.jobs.size(); ++i) {
            WatchedJob& w = script.jobs[i];
            JobProgress p;
            p.passes = std::max(w.job.passes, 1);
            p.passes_done = std::min(w.passes_ended, p.passes);
            // x264's console shows the pass the script runs now: the
            // current job's, or the first job's before any other sign.
            const bool runs_now =
                !w.ended && (i == current || (current == script.jobs.size() && i == 0));
            const bool shows_pass = runs_now && pass.frames > 0;
            if (shows_pass) {
                w.frames = pass.frames;
                p.current = static_cast<double>(pass.frame) / static_cast<double>(pass.frames);
            }
            p.frames = w.frames;
            p.ended = w.ended;
            all.push_back(p);
            if (!w.ended)
                shown_jobs_[w.job.id] = {std::max(w.passes_started, runs_now ? 1 : 0), p.passes,
                                         shows_pass ? std::optional<double>(p.current)
                                                    : std::nullopt,
                                         w.begun || runs_now};
        }
    }
    std::optional<double> now = queue_fraction(all);
    // The shown fraction is replaced only by a larger one, so the bar does not fall while the same
    // scripts run.
    if (now && (!shown_ || *now > *shown_)) shown_ = now;
}

std::vector<ScriptWatch::Ended> ScriptWatch::look() {
    std::vector<Ended> ended;
    for (size_t i = 0; i < running_.size();) {
        // i advances only past scripts still running, because erase slides the next one into
        // place.
        if (!processes_.has_ended(running_[i].pid)) {
            ++i;
            continue;
        }
        ended.push_back({std::move(running_[i]), os_.now()});
        running_.erase(running_.begin() + static_cast<long>(i));
    }
    // The ended scripts' jobs leave the fraction's base, so it starts anew.
    if (!ended.empty()) shown_.reset();
    return ended;
}

std::vector<WatchedScript> ScriptWatch::take_all() {
    std::vector<WatchedScript> all = std::move(running_);
    // A moved-from vector is valid but unspecified, so it is cleared to leave the watch empty.
    running_.clear();
    waiting_.clear();
    shown_.reset();
    shown_jobs_.clear();
    return all;
}

std::vector<std::string> ScriptWatch::files_written() const {
    std::vector<std::string> files;
    for (const WatchedScript& script : running_)
        for (const WatchedJob& w : script.jobs)
            files.insert(files.end(), w.job.writes.begin(), w.job.writes.end());
    return files;
}

std::optional<ScriptWatch::JobProgressShown> ScriptWatch::progress_of(uint64_t id) const {
    auto it = shown_jobs_.find(id);
    if (it == shown_jobs_.end()) return std::nullopt;
    return it->second;
}

bool ScriptWatch::gone_past(uint64_t id) const {
    for (const WatchedScript& script : running_)
        for (const WatchedJob& w : script.jobs)
            if (w.job.id == id) return w.ended;
    // An id that no running script holds counts as not gone past. Only the first script holding
    // the id decides.
    return false;
}

std::string ScriptWatch::title() const {
    if (running_.empty()) return window_title;
    size_t total = 0, done = 0;
    for (const WatchedScript& script : running_)
        for (const WatchedJob& w : script.jobs) total += 1, done += w.ended;
    // The elapsed time runs from since_, the earliest start among the watched scripts.
    return progress_title(done, total, shown_, os_.now() - since_);
}

} // namespace queue
