/*
 * Judges a finished run of one job from what it left on disk: the part of its log written during
 * the run, the final file's size and time, and the end of its container. judge applies its checks
 * in a fixed order and returns at the first that fails. So a missing file is told before a stale
 * one, a stale one before a failure, and a failure before a cut-short video or a missed size.
 */
#include "frontend/queue/produced.h"

#include <cmath>
#include <cstdio>

#include "frontend/commands/text_parts.h"
#include "tools/videoend/video_end.h"

namespace queue {

namespace {

// The lines of a log, each as x264 left it: its progress is CR-separated
// within one line, of which the last state counts.
std::vector<std::string> lines_of(const std::string& text) {
    // Trailing CRs and spaces go first, so a line ending in "\r" does not shrink to nothing; then
    // only the text after the last CR stays: "10 frames\r20 frames\r" becomes "20 frames".
    std::vector<std::string> lines = commands::split_lines(text);
    for (std::string& line : lines) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        size_t cr = line.rfind('\r');
        if (cr != std::string::npos) line.erase(0, cr + 1);
    }
    return lines;
}

// Frame lines are blank lines, StartTime and EndTime lines, and rules made only of dashes.
bool is_frame_line(const std::string& line) {
    return line.empty() || commands::begins_with(line, "StartTime:") ||
           commands::begins_with(line, "EndTime:") ||
           line.find_first_not_of('-') == std::string::npos;
}

// Each pass runlog framed ("StartTime:" on) that holds x264's own lines ends
// with x264's last line, "encoded N frames"; a pass that was killed has none.
bool passes_unfinished(const std::vector<std::string>& lines) {
    // Each "StartTime:" closes the pass before it, which is unfinished if x264 spoke there with no
    // "encoded" line; the last pass is checked after the loop, and a pass where x264 never spoke
    // (as under wine) is never called unfinished.
    bool x264_spoke = false, encoded = false;
    for (const std::string& line : lines) {
        if (commands::begins_with(line, "StartTime:")) {
            if (x264_spoke && !encoded) return true;
            x264_spoke = encoded = false;
        } else if (commands::begins_with(line, "x264 [")) {
            x264_spoke = true;
        } else if (commands::begins_with(line, "encoded ")) {
            encoded = true;
        }
    }
    return x264_spoke && !encoded;
}

std::string with_commas(int64_t n) {
    // A comma goes before each digit whose count of digits left is a multiple of three: 5242880
    // has 7 digits, so commas go before indexes 1 and 4, giving "5,242,880".
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
}

} // namespace

std::string log_part(const JobRun& run, platform::Os& os) {
    if (run.log_file.empty()) return "";
    std::optional<platform::FileInfo> info = os.file_info(run.log_file);
    // No log, a missing log, a log no longer than when the run began, or a failed read all give an
    // empty part.
    if (!info || info->size <= run.log_from) return "";
    return os.read_part(run.log_file, run.log_from, static_cast<size_t>(info->size - run.log_from))
        .value_or("");
}

std::string last_log_line(const std::string& part) {
    std::string last;
    for (const std::string& line : lines_of(part))
        if (!is_frame_line(line)) last = line;
    return last;
}

bool cut_short(const std::string& file, platform::Os& os) {
    std::optional<platform::FileInfo> info = os.file_info(file);
    // A missing or empty file is not called cut short; judge tells that as no_file.
    if (!info || info->size == 0) return false;
    return videoend::video_end(info->size, [&](int64_t offset, size_t size) {
               return os.read_part(file, offset, size);
           }) == videoend::VideoEnd::cut_short;
}

std::string size_words(int64_t size, int64_t target) {
    char share[32];
    // The signed share of the miss: 2,900,000 bytes for a target of 5,242,880 gives -44.7%; judge
    // calls this only with a target above 0.
    std::snprintf(share, sizeof share, "%+.1f%%",
                  100.0 * static_cast<double>(size - target) / static_cast<double>(target));
    return with_commas(size) + " bytes for a target of " + with_commas(target) + " bytes (" +
           share + ")";
}

Outcome judge(const JobRun& run, platform::Os& os) {
    Outcome out;
    const std::string part = log_part(run, os);
    const std::vector<std::string> lines = lines_of(part);
    out.x264_said = last_log_line(part);
    std::optional<platform::FileInfo> info = os.file_info(run.final_file);
    out.size = info ? info->size : 0;
    // The default verdict no_file stands, with x264_said already filled in.
    if (!info || info->size == 0) return out;
    // A modification time outside [started, ended] means the file predates this run or carries a
    // stamp past its end.
    if (info->modified < run.started || info->modified > run.ended) {
        out.verdict = Verdict::not_written;
        return out;
    }
    // The exit status or any "x264 [error]" in the appended log counts as a failure.
    if (run.failed_status || part.find("x264 [error]") != std::string::npos) {
        out.verdict = Verdict::failed;
        return out;
    }
    if (cut_short(run.final_file, os)) {
        out.verdict = Verdict::unfinished;
        out.reason = videoend::cut_short_reason;
        return out;
    }
    if (passes_unfinished(lines)) {
        out.verdict = Verdict::unfinished;
        out.reason = "x264 did not finish: its log has no \"encoded\" line for its last pass";
        return out;
    }
    // Only a job that ran a later pass is judged on size: for a 5,242,880-byte target, 5% allows
    // 262,144 bytes either way; x264_said then holds its warning lines joined by newlines, perhaps
    // none.
    if (run.target_size > 0 && run.later_pass &&
        std::fabs(static_cast<double>(info->size - run.target_size)) >
            size_tolerance * static_cast<double>(run.target_size)) {
        out.verdict = Verdict::missed_size;
        out.reason = "it missed its size: " + size_words(info->size, run.target_size);
        std::string warnings;
        for (const std::string& line : lines)
            if (commands::begins_with(line, "x264 [warning]:"))
                warnings += (warnings.empty() ? "" : "\n") + line;
        out.x264_said = warnings;
        return out;
    }
    out.verdict = Verdict::produced;
    return out;
}

} // namespace queue
