/*
 * Shares the job list among scripts that run at once. lines_outside_jobs finds runnable lines that
 * lie in no block. JobGroups is a union-find over the live jobs, joining jobs that write one file.
 * share_jobs uses it to leave out every group tied to a busy file or a running job. It then keeps
 * the list whole, cuts the left-out blocks from one script, or deals groups among several scripts
 * by their pass counts. Job numbers throughout are places among live_jobs(lines), the same
 * numbering the `running` set is read in.
 */
#include "frontend/queue/job_sharing.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "frontend/commands/job.h"

namespace queue {

using namespace commands;

// A line counts as inside when any block read_jobs finds covers it; an outside line runs only when
// it is not empty and is neither a disabled line nor an echo line.
std::vector<std::string> lines_outside_jobs(const JobList& lines) {
    std::vector<bool> inside(lines.size(), false);
    for (const Job& block : read_jobs(lines))
        std::fill(inside.begin() + static_cast<long>(block.first),
                  inside.begin() + static_cast<long>(block.end), true);
    std::vector<std::string> outside;
    for (size_t i = 0; i < lines.size(); ++i) {
        LineKind kind = line_kind(lines[i]);
        bool runs = !lines[i].empty() && kind != LineKind::disabled && kind != LineKind::echo;
        if (!inside[i] && runs) outside.push_back(lines[i]);
    }
    return outside;
}

JobGroups::JobGroups(size_t jobs) : parent(jobs) {
    std::iota(parent.begin(), parent.end(), 0);
}

// Path halving: each step points the node at its grandparent, which shortens later searches; the
// root is the node that is its own parent.
size_t JobGroups::find(size_t job) {
    while (parent[job] != job) job = parent[job] = parent[parent[job]];
    return job;
}

void JobGroups::join(size_t a, size_t b) {
    a = find(a), b = find(b);
    // The smaller index becomes the root, so find returns the group's earliest job in list order:
    // after join(5, 2) and join(2, 7), jobs 2, 5 and 7 all find 2.
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

SharedJobs share_jobs(const JobList& lines, size_t count, const std::vector<std::string>& busy,
                      platform::Os& os, const std::string& folder,
                      const std::set<size_t>& running) {
    SharedJobs shared;
    // A count of 0 is read as 1.
    count = std::max<size_t>(count, 1);
    // With nothing busy and nothing running no job can be left out, so the list goes unchanged,
    // lines outside jobs included, and its live jobs run as 0 to live-1.
    if (count == 1 && busy.empty() && running.empty()) {
        // The whole list as it stands, unless nothing in it runs.
        const size_t live = live_jobs(lines).size();
        if (live > 0 || !lines_outside_jobs(lines).empty()) {
            shared.scripts.push_back(lines);
            shared.jobs.emplace_back(live);
            for (size_t j = 0; j < live; ++j) shared.jobs.back()[j] = j;
        }
        return shared;
    }
    std::set<std::string> busy_keys;
    // Busy names are keyed the same way as written ones, so two spellings of one path match.
    for (const std::string& file : busy) busy_keys.insert(os.file_key(file, folder));

    std::vector<Job> jobs = live_jobs(lines);
    std::vector<bool> left(jobs.size(), false);
    JobGroups groups(jobs.size());
    std::map<std::string, size_t> writer; // a file's first writer
    for (size_t j = 0; j < jobs.size(); ++j) {
        // A running job is left out itself; its group is left out with it below.
        left[j] = running.count(j) > 0;
        for (const std::string& file : jobs[j].writes) {
            std::string key = os.file_key(file, folder);
            if (busy_keys.count(key)) left[j] = true;
            // emplace keeps the first writer of a key, and each later writer is joined to it, so
            // chains of shared files end up in one group.
            auto [it, first] = writer.emplace(key, j);
            if (!first) groups.join(it->second, j);
        }
    }
    // A job joined to one left out waits with it.
    for (size_t j = 0; j < jobs.size(); ++j)
        if (left[j]) left[groups.find(j)] = true;
    // The loop above lifted each left-out mark to its group's root; this one copies the root's
    // mark back to every member, so a group is left out or kept whole; shared.left counts only
    // left-out jobs that are not already running.
    for (size_t j = 0; j < jobs.size(); ++j) {
        left[j] = left[groups.find(j)];
        shared.left += left[j] && !running.count(j);
    }
    // When every live job is left out or running, no script is made; with no live jobs at all, 0
    // >= 0 returns at once as well.
    if (shared.left + running.size() >= jobs.size()) return shared;

    if (count == 1) {
        JobList script;
        shared.jobs.emplace_back();
        size_t next = 0; // the first line not yet taken
        for (size_t j = 0; j < jobs.size(); ++j) {
            if (!left[j]) shared.jobs.back().push_back(j);
            if (!left[j]) continue;
            script.insert(script.end(), lines.begin() + static_cast<long>(next),
                          lines.begin() + static_cast<long>(jobs[j].first));
            next = jobs[j].end;
        }
        script.insert(script.end(), lines.begin() + static_cast<long>(next), lines.end());
        shared.scripts.push_back(std::move(script));
        return shared;
    }

    std::vector<size_t> script_of(jobs.size());
    std::map<size_t, size_t> group_script;
    std::vector<size_t> passes;
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (left[j]) continue;
        size_t group = groups.find(j);
        auto it = group_script.find(group);
        if (it == group_script.end()) {
            // A new group opens a new script while fewer than `count` exist; after that it joins
            // the script with the fewest passes, and min_element picks the first of equals.
            size_t s = passes.size() < count
                           ? passes.size()
                           : static_cast<size_t>(std::min_element(passes.begin(), passes.end()) -
                                                 passes.begin());
            if (s == passes.size()) passes.push_back(0);
            it = group_script.emplace(group, s).first;
        }
        script_of[j] = it->second;
        // A script's weight grows by each job's x264 lines plus one; with count 2, A (2 x264
        // lines, 3) goes to script 0, B (1 line, 2) to script 1, and C (1 line) to script 1, the
        // lighter one, making it 4.
        for (size_t i = jobs[j].first; i < jobs[j].end; ++i)
            passes[it->second] += runs_x264(lines[i]);
        passes[it->second] += 1; // a job without x264 lines still takes its turn
    }
    // Blocks are copied in list order, so each script runs its jobs in that order; lines outside
    // jobs are copied into no script.
    shared.scripts.resize(passes.size());
    shared.jobs.resize(passes.size());
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (left[j]) continue;
        shared.jobs[script_of[j]].push_back(j);
        JobList& script = shared.scripts[script_of[j]];
        script.insert(script.end(), lines.begin() + static_cast<long>(jobs[j].first),
                      lines.begin() + static_cast<long>(jobs[j].end));
    }
    return shared;
}

} // namespace queue
