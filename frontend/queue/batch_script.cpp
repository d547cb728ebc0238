/*
 * Builds the text of the batch files made from the job list and names their scripts. Both texts
 * begin with enter_folder's line and continue through tools_and_jobs. A started script sets up its
 * environment in its own file through environment_of, so started_script_name,
 * is_started_script_name and environment_of must keep to one "tempN.bat" spelling.
 */
#include "frontend/queue/batch_script.h"

#include "frontend/commands/line_safety.h"

#include "frontend/commands/text_parts.h"

namespace queue {

using namespace commands;

namespace {

std::string enter_folder(const std::string& program_folder) {
    return "@cd /d \"" + commands::script_name(program_folder) + "\"\r\n";
}

std::string tools_and_jobs(const std::vector<std::string>& jobs,
                           const std::string& environment = "toolenv") {
    // Three lines: run toolenv.exe, call the file it made, delete it. For "toolenv2" they are
    // "@toolenv.exe run toolenv2", "@call toolenv2.bat" and "@del toolenv2.bat"; the default name
    // passes no argument.
    std::string text = "@toolenv.exe run" +
                       (environment == "toolenv" ? std::string() : " " + environment) +
                       "\r\n@call " + environment + ".bat\r\n@del " + environment + ".bat\r\n";
    for (const std::string& line : jobs) text += line + "\r\n";
    return text;
}

} // namespace

std::string saved_batch_text(const std::string& program_folder,
                             const std::vector<std::string>& jobs) {
    return enter_folder(program_folder) + tools_and_jobs(jobs);
}

std::string started_batch_text(const std::string& program_folder,
                               const std::vector<std::string>& jobs, const std::string& script) {
    return enter_folder(program_folder) +
           "@echo Please wait until this process is set into idle.\r\n@pausems.exe 1000\r\n" +
           tools_and_jobs(jobs, environment_of(script)) + "del " + script;
}

std::string started_script_name(size_t n) {
    // Both 0 and 1 give "temp.bat", and 2 gives "temp2.bat".
    return n <= 1 ? "temp.bat" : "temp" + std::to_string(n) + ".bat";
}

bool is_started_script_name(const std::string& name) {
    if (name == "temp.bat") return true;
    // Lengths 9 to 11 leave one to three digits between "temp" and ".bat".
    if (!begins_with(name, "temp") || name.size() < 9 || name.size() > 11 ||
        name.compare(name.size() - 4, 4, ".bat") != 0)
        return false;
    std::string n = name.substr(4, name.size() - 8);
    // The round trip refuses spellings the counter never makes: "temp1.bat" and "temp0.bat" map
    // back to "temp.bat", and "temp02.bat" to "temp2.bat".
    return n.find_first_not_of("0123456789") == std::string::npos &&
           started_script_name(std::stoul(n)) == name;
}

std::string environment_of(const std::string& script) {
    // "temp.bat" is only 8 characters long, so it falls through to "toolenv".
    if (begins_with(script, "temp") && script.size() > 8 &&
        script.compare(script.size() - 4, 4, ".bat") == 0) {
        std::string n = script.substr(4, script.size() - 8);
        if (n.find_first_not_of("0123456789") == std::string::npos) return "toolenv" + n;
    }
    return "toolenv";
}

BatchBytes batch_bytes(const std::string& text, const JobList& lines, platform::Os& os) {
    // Percent signs are checked before the code page, and the first bad line is reported by its
    // 1-based place in `lines`, not in `text`.
    for (size_t i = 0; i < lines.size(); ++i)
        if (piped_percent_problem(lines[i]))
            return {"", "line " + std::to_string(i + 1) +
                            " holds \"%\" where a piped line would expand it as a variable: " +
                            lines[i]};
    std::optional<std::string> console = os.ansi_to_console(text);
    if (!console) return {"", "a line holds characters that the console's code page cannot hold"};
    return {*console, ""};
}

std::string batch_file_name(const std::string& chosen) {
    return commands::has_extension_dot(chosen) ? chosen : chosen + ".bat";
}

} // namespace queue
