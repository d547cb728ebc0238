/*
 * Turns the list of running scripts into quorbel.running's text and back. The writer gives each
 * script a "script" line followed by one "id" line per job. The reader splits the text on CR LF
 * and walks the lines, adding each job line to the last script line before it. It also takes the
 * older "job" form, whose block lines follow it. Any line it cannot place makes the whole record
 * unreadable.
 */
#include "frontend/queue/running_record.h"

#include <sstream>

#include "frontend/queue/batch_script.h"

namespace queue {

std::string running_record_text(const std::vector<RecordedScript>& scripts) {
    std::string text;
    for (const RecordedScript& s : scripts) {
        text += "script " + s.name + " " + std::to_string(s.pid) + " " + std::to_string(s.created) +
                " " + std::to_string(s.started) + "\r\n";
        for (const RecordedJob& j : s.jobs)
            text += "id " + std::to_string(j.id) + " " + std::to_string(j.log_from) + "\r\n";
    }
    return text;
}

std::optional<std::vector<RecordedScript>> read_running_record(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        // A last line without CR LF means the file was cut off while being written, so the whole
        // record is refused rather than read in part.
        if (end == std::string::npos) return std::nullopt; // cut off
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    std::vector<RecordedScript> scripts;
    for (size_t i = 0; i < lines.size();) {
        std::istringstream head(lines[i++]);
        std::string word;
        head >> word;
        if (word == "script") {
            RecordedScript s;
            // A script line is refused when a field is missing or badly formed, or when its name
            // is not one that started scripts take.
            if (!(head >> s.name >> s.pid >> s.created >> s.started) ||
                !is_started_script_name(s.name))
                return std::nullopt;
            scripts.push_back(std::move(s));
        } else if (word == "id" && !scripts.empty()) {
            RecordedJob j;
            // An id of 0 marks an older record's job that is known by its lines, so an "id" line
            // that names 0 is refused.
            if (!(head >> j.id >> j.log_from) || j.id == 0) return std::nullopt;
            scripts.back().jobs.push_back(std::move(j));
        } else if (word == "job" && !scripts.empty()) {
            RecordedJob j;
            size_t count = 0;
            // i has already passed the "job" line, so lines.size() - i cannot underflow. For
            // example, with 10 lines and i at 4, a count of up to 6 is taken and 7 is refused.
            if (!(head >> j.log_from >> count) || count > lines.size() - i) return std::nullopt;
            j.lines.assign(lines.begin() + static_cast<long>(i),
                           lines.begin() + static_cast<long>(i + count));
            i += count;
            scripts.back().jobs.push_back(std::move(j));
        } else {
            return std::nullopt;
        }
    }
    // An empty text gives an empty list, not nothing.
    return scripts;
}

} // namespace queue
