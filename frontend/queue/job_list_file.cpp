/*
 * Writes the job list as CR LF lines, with a status remark before each job that needs one, and
 * reads such text back. job_remark writes the fields in the order read_job_remark expects them:
 * id, state word, an optional " size N", then ": reason" for a failed job. read_job_list_file
 * takes a remark out only when the next line starts a block.
 */
#include "frontend/queue/job_list_file.h"

#include <cstdlib>

#include "frontend/commands/text_parts.h"

namespace queue {

using commands::Job;
using commands::JobState;

namespace {

const char remark_head[] = "@rem quorbel job ";

const JobState states[] = {JobState::waiting, JobState::running, JobState::done, JobState::failed,
                           JobState::disabled};

// Waiting and disabled jobs without a target size are written as their lines alone.
bool needs_remark(const Job& job) {
    return job.state == JobState::running || job.state == JobState::done ||
           job.state == JobState::failed || job.target_size > 0;
}

// A whole number of up to 18 digits at `at`, which then stands past it.
std::optional<int64_t> number_at(const std::string& text, size_t& at) {
    size_t end = at;
    while (end < text.size() && end - at < 18 && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == at) return std::nullopt;
    int64_t n = std::strtoll(text.substr(at, end - at).c_str(), nullptr, 10);
    at = end;
    return n;
}

} // namespace

const char* state_word(JobState state) {
    switch (state) {
    case JobState::waiting: return "waiting";
    case JobState::running: return "running";
    case JobState::done: return "done";
    case JobState::failed: return "failed";
    case JobState::disabled: return "disabled";
    }
    return "waiting";
}

std::string job_remark(const Job& job) {
    // For id 8, failed with reason "no input", this gives the head followed by "8 failed: no
    // input".
    std::string text = remark_head + std::to_string(job.id) + " " + state_word(job.state);
    if (job.target_size > 0) text += " size " + std::to_string(job.target_size);
    if (job.state == JobState::failed && !job.reason.empty()) text += ": " + job.reason;
    return text;
}

std::optional<KeptJob> read_job_remark(const std::string& line) {
    if (!commands::begins_with(line, remark_head)) return std::nullopt;
    size_t at = sizeof remark_head - 1;
    KeptJob kept;
    std::optional<int64_t> id = number_at(line, at);
    if (!id || *id <= 0 || at >= line.size() || line[at] != ' ') return std::nullopt;
    kept.id = static_cast<uint64_t>(*id);
    ++at;
    bool known = false;
    for (JobState s : states) {
        const std::string word = state_word(s);
        // The word must end the line or be followed by a space or a colon, so a state word that
        // only begins a longer word is refused.
        if (line.compare(at, word.size(), word) == 0 &&
            (at + word.size() == line.size() || line[at + word.size()] == ' ' ||
             line[at + word.size()] == ':')) {
            kept.state = s;
            at += word.size();
            known = true;
            break;
        }
    }
    if (!known) return std::nullopt;
    if (line.compare(at, 6, " size ") == 0) {
        at += 6;
        std::optional<int64_t> size = number_at(line, at);
        if (!size) return std::nullopt;
        kept.target_size = *size;
    }
    if (line.compare(at, 2, ": ") == 0) {
        // The reason takes the rest of the line, colons included, whatever the state.
        kept.reason = line.substr(at + 2);
        at = line.size();
    }
    // Any text left unread rejects the whole remark.
    if (at != line.size()) return std::nullopt;
    return kept;
}

std::string job_list_file_text(const JobList& lines) {
    return job_list_file_text(lines, {});
}

std::string job_list_file_text(const JobList& lines, const std::vector<Job>& jobs) {
    std::string text;
    size_t next = 0; // the next job that may need a remark
    for (size_t i = 0; i < lines.size(); ++i) {
        while (next < jobs.size() && jobs[next].first < i) ++next;
        if (next < jobs.size() && jobs[next].first == i && needs_remark(jobs[next]))
            text += job_remark(jobs[next]) + "\r\n";
        text += lines[i] + "\r\n";
    }
    return text;
}

std::optional<KeptList> read_job_list_file(const std::string& bytes) {
    KeptList kept;
    std::optional<KeptJob> remark; // the line before, when it was one
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        // Empty bytes give an empty list, while a last line without CR LF makes the whole file
        // unreadable.
        if (end == std::string::npos) return std::nullopt; // cut off
        std::string line = bytes.substr(start, end - start);
        for (char c : line) {
            unsigned char u = static_cast<unsigned char>(c);
            // Tab is the only control character allowed, which also refuses a lone CR or LF inside
            // a line.
            if ((u < 32 && c != '\t') || u == 127) return std::nullopt;
        }
        start = end + 2;
        // A remark not followed by a block start stays an ordinary line. After pop_back,
        // lines.size() is the index the block's first line is about to get.
        if (remark && commands::starts_block(line)) {
            kept.lines.pop_back(); // the remark is the queue's, not a line of the list
            kept.jobs[kept.lines.size()] = *remark;
        }
        remark = read_job_remark(line);
        kept.lines.push_back(std::move(line));
    }
    return kept;
}

} // namespace queue
