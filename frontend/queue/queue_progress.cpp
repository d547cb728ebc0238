/*
 * Turns what the watch knows of running jobs into a fraction done and a window title.
 * x264_title_progress reads frame counts from x264's console title. queue_fraction weights each
 * job by frames × passes. progress_title adds a percentage and, once the rate is known, the time
 * left.
 */
#include "frontend/queue/queue_progress.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace queue {

std::optional<PassProgress> x264_title_progress(const std::string& title) {
    // Only titles beginning "x264 [" count, and the counts follow the first "] ": "x264 [10.8%]
    // 43/400 frames" gives 43 of 400; no digits, no slash, a total of 0 or less, or a negative
    // frame give nothing.
    if (title.compare(0, 6, "x264 [") != 0) return std::nullopt;
    size_t close = title.find("] ");
    if (close == std::string::npos) return std::nullopt;
    const char* counts = title.c_str() + close + 2;
    char* slash = nullptr;
    long long frame = std::strtoll(counts, &slash, 10);
    if (slash == counts || *slash != '/') return std::nullopt;
    char* end = nullptr;
    long long frames = std::strtoll(slash + 1, &end, 10);
    if (end == slash + 1 || frames <= 0 || frame < 0) return std::nullopt;
    return PassProgress{frame, frames};
}

std::optional<double> queue_fraction(const std::vector<JobProgress>& jobs) {
    // Frames where they are not known: the mean of the known ones, or one
    // each when none is.
    int64_t known = 0;
    size_t counted = 0;
    for (const JobProgress& j : jobs)
        if (j.frames > 0) known += j.frames, ++counted;
    // An unknown frame count takes the mean of the known ones: with frames 400, 0 and 200, the
    // second job counts as 300.
    const double mean = counted ? static_cast<double>(known) / counted : 1.0;
    double all = 0, done = 0;
    bool any = false;
    for (const JobProgress& j : jobs) {
        const double frames = j.frames > 0 ? static_cast<double>(j.frames) : mean;
        const int passes = j.passes > 0 ? j.passes : 1;
        all += frames * passes;
        if (j.ended) {
            done += frames * passes;
            any = true;
        } else if (j.passes_done > 0 || j.current > 0) {
            // A running job counts its ended passes, at most its passes, plus at most one for the
            // current pass: 400 frames, 2 passes, 1 ended and 0.5 of the next gives 600 of 800.
            done += frames * (std::min(j.passes_done, passes) + std::min(j.current, 1.0));
            any = true;
        }
    }
    // No jobs, or none known to have done work, give no fraction; the result never exceeds 1.
    if (!any || all <= 0) return std::nullopt;
    return std::min(done / all, 1.0);
}

std::string progress_title(size_t done, size_t total, std::optional<double> fraction,
                           int64_t elapsed_seconds) {
    std::string title = std::string(window_title) + " - " + std::to_string(done) + " of " +
                        std::to_string(total) + " done";
    if (!fraction || *fraction <= 0) return title;
    title += " - " + std::to_string(static_cast<int>(std::floor(*fraction * 100))) + "%";
    // The rate is known once a little of the work took a little time.
    if (*fraction < min_fraction_for_time || elapsed_seconds < min_seconds_for_time) return title;
    // Extrapolated from the rate so far: 0.42 done after 47 seconds leaves 0.58 × 47 ÷ 0.42, about
    // 65 seconds, shown as "0:01:05 left".
    const int64_t left =
        std::llround((1 - *fraction) * static_cast<double>(elapsed_seconds) / *fraction);
    // An estimate beyond 99 days leaves the title without a time.
    if (left > longest_time_left) return title;
    // Hours are taken modulo 24, since whole days are told apart: 93,600 seconds shows as "1 day
    // 2:00:00 left".
    const int64_t days = left / 86400;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld left",
                  static_cast<long long>(left / 3600 % 24), static_cast<long long>(left / 60 % 60),
                  static_cast<long long>(left % 60));
    std::string shown = text;
    if (days > 0) shown = std::to_string(days) + (days == 1 ? " day " : " days ") + shown;
    return title + " - " + shown;
}

} // namespace queue
