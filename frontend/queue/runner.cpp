#include "frontend/queue/runner.h"

#include <algorithm>
#include <set>

#include "frontend/queue/batch_script.h"
#include "frontend/queue/job_sharing.h"
#include "frontend/queue/running_record.h"

namespace queue {

using commands::Job;

namespace {

// Whether the run wrote any file of the job (its output, stats, the stats'
// temporary file, its log) at `started` or later: a job the script had begun.
bool touched(const WatchedJob& w, int64_t started, platform::Os& os) {
    std::vector<std::string> files = w.job.writes;
    for (const std::string& line : w.lines)
        if (std::optional<std::string> stats = commands::stats_file(line))
            files.push_back(*stats + ".temp");
    for (const std::string& file : files) {
        std::optional<platform::FileInfo> info = os.file_info(file);
        if (info && info->modified >= started) return true;
    }
    return false;
}

// Why a job that ran did not produce its file, in a few words for the Job page.
std::string failure_reason(const Outcome& o) {
    std::string said = o.x264_said.substr(0, o.x264_said.find('\n'));
    if (!o.reason.empty()) return said.empty() ? o.reason : o.reason + "; " + said;
    if (!said.empty()) return said;
    switch (o.verdict) {
    case Verdict::not_written: return "its file was not written during the run";
    case Verdict::failed: return "x264 failed";
    default: return "no file came from it";
    }
}

std::string jobs_word(size_t n) {
    return std::to_string(n) + (n == 1 ? " job" : " jobs");
}

// What the user is told of jobs a stop left: `before` says when they
// finished ("before quorbel stopped", "before the queue was stopped").
std::string stopped_words(size_t jobs, size_t finished, size_t resumed, const std::string& before) {
    std::string told =
        std::to_string(finished) + " of " + jobs_word(jobs) + " had finished " + before;
    if (finished == 0)
        told += ". Start runs " + std::string(jobs == 1 ? "it" : "them") + " again.";
    else
        told +=
            std::string("; ") + (finished == 1 ? "it is" : "they are") + " marked done." +
            (finished == jobs ? ""
                              : " Start runs the other " + std::to_string(jobs - finished) + ".");
    if (resumed > 0)
        told += " " + std::to_string(resumed) + (resumed == 1 ? " of them goes" : " of them go") +
                " on from its second pass: the first had ended.";
    return told;
}

} // namespace

Runner::Runner(platform::Os& os, platform::Processes& processes, std::string folder,
               std::string record)
    : os_(os), processes_(processes), folder_(std::move(folder)), record_(std::move(record)),
      watch_(os, processes) {}

Runner::Started Runner::start(JobQueue& queue, size_t at_once) {
    Started out;
    std::vector<const Job*> live;
    std::set<size_t> running; // by their place among the live jobs
    for (const Job& j : queue.jobs())
        if (j.live) {
            if (j.state == commands::JobState::running) running.insert(live.size());
            live.push_back(&j);
        }
    SharedJobs shared =
        share_jobs(queue.lines(), at_once, watch_.files_written(), os_, folder_, running);
    out.left = shared.left;
    // Each start writes a script of its own, so a script still running is
    // never rewritten under it: "temp.bat", else "temp2.bat", "temp3.bat", ...
    size_t n = 1;
    for (size_t k = 0; k < shared.scripts.size(); ++k) {
        std::string name = started_script_name(n);
        while (os_.file_exists(folder_ + name)) name = started_script_name(++n);
        ++n;
        const std::string path = folder_ + name;
        const commands::JobList& lines = shared.scripts[k];
        BatchBytes bytes = batch_bytes(started_batch_text(folder_, lines, name), lines, os_);
        if (!bytes.problem.empty() || !os_.write_file(path, bytes.bytes)) {
            out.problem = "Cannot write " + path + ": " +
                          (bytes.problem.empty() ? os_.last_error() : bytes.problem);
            break;
        }
        std::vector<Job> jobs;
        for (size_t j : shared.jobs[k])
            if (j < live.size()) jobs.push_back(*live[j]);
        std::optional<uint32_t> pid = processes_.start_script(path, folder_);
        if (!pid) {
            // The shell starts it, unwatched: its jobs run all the same.
            processes_.shell_open(path, folder_);
            continue;
        }
        WatchedScript script = watched_script(*pid, name, os_.now(), lines, jobs, os_);
        script.created = processes_.created(*pid).value_or(0);
        for (const Job& j : jobs) queue.set_running(j.id);
        out.jobs += jobs.size();
        ++out.scripts;
        watch_.started(std::move(script));
    }
    scripts_at_once_ = std::max(scripts_at_once_, watch_.running().size());
    keep_record();
    return out;
}

Runner::Settled Runner::settle(WatchedScript& script, int64_t ended, bool stopped,
                               JobQueue& queue) {
    Settled out;
    // The script was written just before it started: what is older than it
    // was not written by its jobs, whatever start a record states.
    int64_t started = script.started;
    if (std::optional<platform::FileInfo> file = os_.file_info(folder_ + script.name))
        started = std::max(started, file->modified);
    // A script stopped before its last line leaves itself behind; the last
    // job it had begun may have been cut short, whatever file it left (x264
    // killed midway leaves part of a video), and the jobs after it never ran.
    std::optional<size_t> cut; // the last job begun; nothing when none had
    for (size_t j = script.jobs.size(); stopped && j-- > 0;)
        if (script.jobs[j].begun || touched(script.jobs[j], started, os_)) {
            cut = j;
            break;
        }
    for (size_t j = 0; j < script.jobs.size(); ++j) {
        WatchedJob& w = script.jobs[j];
        const uint64_t id = w.job.id;
        ++out.jobs;
        if (stopped && (!cut || j >= *cut)) {
            queue.set_waiting(id);
            if (j != cut || w.job.passes < 2) continue;
            // A first pass that ended leaves its stats file under its own
            // name, written during the run: the job goes on from its next
            // pass, if the first wrote no part of the job's video.
            for (size_t i = 0; i < w.lines.size(); ++i) {
                if (!commands::runs_x264(w.lines[i])) continue;
                std::optional<std::string> stats = commands::stats_file(w.lines[i]);
                std::optional<platform::FileInfo> info =
                    stats && commands::is_first_pass(w.lines[i]) &&
                            !commands::written_file(w.lines[i])
                        ? os_.file_info(*stats)
                        : std::nullopt;
                if (info && info->modified >= started && queue.set_pass_done(id, i)) ++out.resumed;
                break;
            }
            continue;
        }
        JobRun run;
        run.final_file = w.job.final_file;
        run.log_file = w.job.log_file;
        run.log_from = w.run_from >= 0 ? w.run_from : w.log_from;
        run.started = started;
        run.ended = ended;
        run.target_size = w.job.target_size;
        run.later_pass = w.job.later_pass;
        Outcome outcome = judge(run, os_);
        out.results.push_back({w.job.final_file, w.job.log_file, w.job.target_size, outcome});
        if (outcome.produced()) {
            out.done += queue.set_done(id);
        } else {
            queue.set_failed(id, failure_reason(outcome));
        }
    }
    return out;
}

void Runner::remove_script(const std::string& name) {
    // Only the names started scripts take: a record names nothing else.
    if (!is_started_script_name(name)) return;
    for (const std::string& left : {name, environment_of(name) + ".bat"})
        if (os_.file_exists(folder_ + left)) os_.delete_file(folder_ + left);
}

std::vector<std::string> Runner::look(JobQueue& queue) {
    watch_.follow();
    std::vector<ScriptWatch::Ended> ended = watch_.look();
    std::vector<std::string> told;
    for (ScriptWatch::Ended& e : ended) {
        const bool stopped = os_.file_exists(folder_ + e.script.name);
        Settled s = settle(e.script, e.ended, stopped, queue);
        if (stopped) remove_script(e.script.name);
        const std::string who = script_words(e.script.name, scripts_at_once_);
        std::string text = script_report(who, s.results, s.done);
        if (stopped && s.results.size() < s.jobs)
            text += "\n\nIt stopped before its end: \"Start\" runs the " +
                    jobs_word(s.jobs - s.results.size()) + " it had not finished.";
        told.push_back(text);
    }
    if (!ended.empty()) keep_record();
    if (!watch_.watching()) scripts_at_once_ = 1;
    return told;
}

std::string Runner::stop(JobQueue& queue) {
    watch_.follow();
    std::vector<WatchedScript> all = watch_.take_all();
    size_t jobs = 0, finished = 0, resumed = 0;
    for (WatchedScript& script : all) {
        processes_.end_tree(script.pid);
        Settled s = settle(script, os_.now(), /*stopped=*/true, queue);
        remove_script(script.name);
        jobs += s.jobs, finished += s.done, resumed += s.resumed;
    }
    keep_record();
    scripts_at_once_ = 1;
    return "The queue was stopped. " +
           stopped_words(jobs, finished, resumed, "before it was stopped");
}

std::optional<std::string> Runner::resume(JobQueue& queue) {
    if (!os_.file_exists(record_)) return std::nullopt;
    std::optional<std::string> bytes = os_.read_file(record_);
    std::optional<std::vector<RecordedScript>> record =
        bytes ? read_running_record(*bytes) : std::nullopt;
    if (!record) {
        // Nothing can be learnt from it, and nothing it names is touched.
        std::string kept = os_.set_aside(record_).value_or(record_);
        return record_ + " is damaged and was not read; it is kept as " + kept +
               ". No job is marked done from it.";
    }
    size_t jobs = 0, finished = 0, resumed = 0;
    const int64_t now = os_.now();
    for (RecordedScript& r : *record) {
        WatchedScript script;
        script.pid = r.pid;
        script.name = r.name;
        script.started = r.started;
        script.created = r.created;
        for (const RecordedJob& recorded : r.jobs) {
            const Job* job = recorded.id ? queue.job(recorded.id) : nullptr;
            // An older record names a job by its lines.
            for (const Job& j : queue.jobs())
                if (!job && recorded.id == 0 && j.end - j.first == recorded.lines.size() &&
                    std::equal(recorded.lines.begin(), recorded.lines.end(),
                               queue.lines().begin() + static_cast<long>(j.first)))
                    job = &j;
            if (!job) continue;
            WatchedJob w;
            w.job = *job;
            w.lines.assign(queue.lines().begin() + static_cast<long>(job->first),
                           queue.lines().begin() + static_cast<long>(job->end));
            w.log_from = recorded.log_from;
            w.frames = job->frames;
            if (!job->log_file.empty())
                script.logs.emplace(job->log_file, WatchedLog{recorded.log_from, {}, 0});
            script.jobs.push_back(std::move(w));
        }
        if (processes_.watch_again(r.pid, r.created)) {
            for (const WatchedJob& w : script.jobs) queue.set_running(w.job.id);
            watch_.started(std::move(script), /*again=*/true);
            continue;
        }
        const bool stopped = os_.file_exists(folder_ + r.name);
        Settled s = settle(script, now, stopped, queue);
        remove_script(r.name);
        jobs += s.jobs, finished += s.done, resumed += s.resumed;
    }
    scripts_at_once_ = std::max<size_t>(1, watch_.running().size());
    keep_record();
    if (jobs == 0) return std::nullopt;
    return stopped_words(jobs, finished, resumed, "before quorbel stopped");
}

void Runner::keep_record() {
    std::vector<RecordedScript> record;
    for (const WatchedScript& s : watch_.running()) {
        RecordedScript r{s.name, s.pid, s.created, s.started, {}};
        for (const WatchedJob& w : s.jobs) r.jobs.push_back({w.job.id, w.log_from, {}});
        record.push_back(std::move(r));
    }
    if (record.empty()) {
        if (os_.file_exists(record_)) os_.delete_file(record_);
        return;
    }
    if (!os_.write_file(record_, running_record_text(record)))
        record_problem_ = "Cannot write " + record_ + ": " + os_.last_error();
}

} // namespace queue
