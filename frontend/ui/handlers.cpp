// The actions behind the window's buttons and lists: files chosen in
// dialogs, named configurations, the job list, batch files, "Start" and the
// queue's stop.
#include "frontend/ui/front_end.h"

#include <algorithm>
#include <utility>

#include "frontend/commands/job_files.h"
#include "frontend/commands/text_parts.h"
#include "frontend/queue/batch_script.h"
#include "frontend/queue/job_sharing.h"
#include "frontend/settings/corrections.h"
#include "frontend/settings/encode_modes.h"
#include "frontend/settings/text_number.h"

namespace ui {

using settings::Settings;

namespace {

// The open-file dialogs start on "Other Media" when x264 opens the inputs
// itself (an .avs is then seldom the input).
int input_filter(const Settings& s) {
    return settings::direct_input(s) ? 2 : 1;
}

// A chosen file replaces the field; a cancelled dialog leaves it as it was.
bool take(Settings& s, std::string Settings::*field, std::optional<std::string> chosen) {
    if (!chosen) return false;
    s.*field = std::move(*chosen);
    return true;
}

} // namespace

// A picked input as "..." takes it: the input set, the other names derived
// into its own folder and a wrapper written when it needs one. A refused
// name is told and changes nothing; so does a wrapper that cannot be written.
void FrontEnd::take_input(const std::string& picked) {
    current_x264();
    if (std::optional<std::string> problem = composer_.pick(settings_, picked, "", queue_.lines()))
        dialogs_.message("quorbel", commands::begins_with(*problem, "Cannot write")
                                        ? *problem
                                        : "\"" + picked + "\" " + *problem + ".");
    show_job_fields();
}

// Queues one job for each input as "Files input" does, with the outputs in
// `output_folder`, or each in its input's own folder when there is none.
// The refused ones are told in one message.
void FrontEnd::queue_inputs(const std::vector<std::string>& names,
                            const std::optional<std::string>& output_folder,
                            const std::string& title) {
    current_x264();
    const size_t first = queue_.lines().size();
    commands::JobComposer::Batch batch =
        composer_.add_each(settings_, names, output_folder, queue_.lines());
    for (const commands::MadeJob& job : batch.jobs)
        queue_.append_job(job.lines, job.frames, job.target_size);
    std::string refused;
    for (const commands::Refusal& r : batch.refused) refused += commands::refusal_text(r) + ".\n";
    show_job_fields();
    jobs_changed(first);
    if (!refused.empty()) dialogs_.message(title, refused);
}

// A picked name that cannot reach the programs as picked is refused.
bool FrontEnd::refused_name(const std::string& name) {
    std::optional<std::string> problem = commands::name_problem(name, services_.os);
    if (problem) dialogs_.message("quorbel", "\"" + name + "\" " + *problem + ".");
    return problem.has_value();
}

// A line of a running job stays as its script runs it: told, and true.
bool FrontEnd::line_locked(size_t at) {
    std::optional<std::string> why = queue_.locked(at);
    if (why) dialogs_.message("quorbel", *why);
    return why.has_value();
}

void FrontEnd::stats_file(Ctl) {
    FileQuery q{"", settings_.statsname, "Statsfile (*.stat)|*.stat"};
    take(settings_, &Settings::statsname,
         settings::mode_spec(settings_.mode).opens_stats ? dialogs_.open_file(q)
                                                         : dialogs_.save_file(q));
    show_field_of(&Settings::statsname);
}

void FrontEnd::log_file(Ctl) {
    take(settings_, &Settings::logname,
         dialogs_.save_file({"", settings_.logname, "Log file (*.txt)|*.txt"}));
    show_field_of(&Settings::logname);
}

void FrontEnd::input_file(Ctl) {
    std::optional<std::string> picked =
        dialogs_.open_file({"", "", "AVS(*.avs)|*.AVS|Other Media|*.*", input_filter(settings_)});
    if (!picked) return;
    if (picked->empty()) { // the spec'd empty result: the field emptied, nothing derived
        settings_.infile.clear();
        show_field_of(&Settings::infile);
        return;
    }
    take_input(*picked);
}

void FrontEnd::output_file(Ctl) {
    std::optional<std::string> picked =
        dialogs_.save_file({"", "", "MP4(*.mp4)|*.MP4|MKV(*.mkv)|*.MKV|RAW(*.264)|*.264"});
    if (picked && refused_name(*picked)) return;
    if (!take(settings_, &Settings::outfile, picked)) return;
    std::string& out = settings_.outfile;
    if (!out.empty() && !commands::has_extension_dot(out)) out += ".mp4";
    show_field_of(&Settings::outfile);
}

void FrontEnd::files_input(Ctl) {
    std::optional<std::string> folder =
        dialogs_.choose_folder("Select a folder for output", folder_.path);
    if (!folder) return;
    std::vector<std::string> names = dialogs_.open_files(
        {"Select some files", "", "AVS(*.AVS)|*.avs|Other Media|*.*", input_filter(settings_)});
    if (names.empty()) return; // cancelled: no job, not even its two marker lines
    queue_inputs(names, folder, "Files input");
}

void FrontEnd::refresh(Ctl) {
    show_lists(session::configuration_names(services_.os, folder_),
               session::include_names(services_.os, folder_));
}

// The configuration-name list filled anew from the "configs" folder; its
// text is emptied.
void FrontEnd::save_config(Ctl) {
    if (dialogs_.ask_yes_no("Save", "Are you sure?") && !settings_.cfgname.empty()) {
        std::string path = folder_.configuration_file(settings_.cfgname);
        if (!session::save_settings(settings_, path, services_.os)) tell_write_failure(path);
    }
    view_.set_items(Ctl::cfgname, session::configuration_names(services_.os, folder_));
    settings_.cfgname.clear();
    show_field_of(&Settings::cfgname);
}

// "L" and "Load Default" load an encode: the settings of the tools in use stay.
void FrontEnd::load_config(Ctl) {
    std::string path = folder_.configuration_file(settings_.cfgname);
    if (!services_.os.file_exists(path)) return;
    // A file without one setting counts as absent: nothing is loaded, and it
    // is set aside, so the list no longer offers it.
    session::Loaded load = session::load_settings(settings_, path, settings_folder(),
                                                  {/*keep_toolchain=*/true,
                                                   /*defaults_when_absent=*/false});
    if (load.result == session::LoadResult::file) loaded();
    if (!load.set_aside_as) return;
    dialogs_.message("L",
                     session::held_no_settings(path, *load.set_aside_as) + " Nothing was loaded.");
    view_.set_items(Ctl::cfgname, session::configuration_names(services_.os, folder_));
    settings_.cfgname.clear();
    show_field_of(&Settings::cfgname);
}

void FrontEnd::load_default(Ctl) {
    session::load_builtin_defaults(settings_, settings_folder(), {true, true});
    loaded();
}

void FrontEnd::add(Ctl) {
    current_x264();
    commands::MadeJob job = composer_.add(settings_, queue_.lines());
    if (job.refusal) {
        dialogs_.message("Add", commands::refusal_text(*job.refusal) + ".");
        return;
    }
    const size_t first = queue_.append_job(job.lines, job.frames, job.target_size);
    commands::clear_job_files(settings_);
    show_job_fields();
    jobs_changed(first);
}

void FrontEnd::clear(Ctl) { // quorbel.jobs is emptied too
    size_t live = 0;
    for (const commands::Job& j : queue_.jobs())
        live += j.live && j.state != commands::JobState::running;
    if (live > 0 &&
        !dialogs_.ask_yes_no("Clear", "The list holds " + std::to_string(live) +
                                          (live == 1 ? " job that has not run. Remove it?"
                                                     : " jobs that have not run. Remove them?")))
        return;
    queue_.clear();
    jobs_changed(0);
}

void FrontEnd::job_selected(Ctl) {
    queue_.select(settings::integer_value(event_.text));
}

void FrontEnd::view_line(Ctl) {
    if (queue_.has_selection())
        dialogs_.message("The command line parameter is:", queue_.lines()[queue_.selected()]);
}

void FrontEnd::edit_line(Ctl) {
    if (!queue_.has_selection()) return;
    const size_t at = static_cast<size_t>(queue_.selected());
    if (line_locked(at)) return;
    std::optional<std::string> text =
        dialogs_.input_text("Edit", "For expert only!", queue_.lines()[at]);
    if (text) queue_.replace_line(at, *text); // cancelled: the line stays as it was
    queue_.select(queue::no_selection);
    jobs_changed(at);
}

// "up" and "down" keep the moved line selected, so it can be moved on.
void FrontEnd::line_up(Ctl) {
    if (!queue_.has_selection() || queue_.selected() == 0) return;
    const size_t at = static_cast<size_t>(queue_.selected());
    if (line_locked(at) || line_locked(at - 1)) return;
    queue_.swap_lines(at, at - 1);
    queue_.select(static_cast<int>(at - 1));
    jobs_changed(at - 1);
}

void FrontEnd::line_down(Ctl) {
    if (!queue_.has_selection() ||
        static_cast<size_t>(queue_.selected()) + 1 >= queue_.lines().size())
        return;
    const size_t at = static_cast<size_t>(queue_.selected());
    if (line_locked(at) || line_locked(at + 1)) return;
    queue_.swap_lines(at, at + 1);
    queue_.select(static_cast<int>(at + 1));
    jobs_changed(at);
}

void FrontEnd::disable_line(Ctl) {
    if (!queue_.has_selection()) return;
    const size_t at = static_cast<size_t>(queue_.selected());
    if (line_locked(at)) return;
    jobs_changed(queue_.toggle_disabled_line(at));
}

void FrontEnd::delete_line(Ctl) {
    if (!queue_.has_selection()) return;
    const size_t at = static_cast<size_t>(queue_.selected());
    if (line_locked(at)) return;
    queue_.select(queue::no_selection);
    jobs_changed(queue_.delete_block_at(at));
}

void FrontEnd::make_bat(Ctl) {
    std::optional<std::string> chosen = dialogs_.save_file({"", "", "Batch File|*.BAT"});
    if (!chosen || chosen->empty()) return;
    std::string path = queue::batch_file_name(*chosen);
    queue::BatchBytes bytes = queue::batch_bytes(
        queue::saved_batch_text(folder_.path, queue_.lines()), queue_.lines(), services_.os);
    if (!bytes.problem.empty()) {
        dialogs_.message("quorbel", "Cannot write " + path + ": " + bytes.problem);
        return;
    }
    if (!services_.os.write_file(path, bytes.bytes)) tell_write_failure(path);
}

void FrontEnd::start_button(Ctl) {
    // What the queue asks of the programs that they cannot do, or programs
    // that are not there: asked once, all of it.
    const std::optional<FoundX264>& x264 = current_x264();
    const std::vector<std::string> folders = {folder_.path, folder_.path + "tools\\"};
    bool ffmpeg = services_.tools.find_program("ffmpeg.exe", folders).has_value();
    // An x264.exe that is there but names no build is not a missing one.
    std::string unknown_x264 =
        x264 ? "" : services_.tools.find_program("x264.exe", folders).value_or("");
    std::string concerns =
        missing_program_in_queue(queue_.lines(), x264.has_value(), ffmpeg, unknown_x264);
    if (x264) {
        std::string refused = refused_in_queue(queue_.lines(), *x264);
        if (!refused.empty()) concerns += (concerns.empty() ? "" : "\n") + refused;
    }
    if (!concerns.empty() && !dialogs_.ask_yes_no("Start", concerns + "\n\nStart anyway?")) return;
    size_t at_once = jobs_at_once();
    if (at_once > 1) {
        std::vector<std::string> outside = queue::lines_outside_jobs(queue_.lines());
        if (!outside.empty()) {
            if (!dialogs_.ask_yes_no(
                    "Start", "The list has lines outside its jobs, such as\n" + outside.front() +
                                 "\nScripts that run at once cannot keep their place in the "
                                 "order. Start one script that runs the whole list?"))
                return;
            at_once = 1;
        }
    }
    start_queue(at_once);
}

void FrontEnd::start_queue(size_t at_once) {
    bool waiting = false;
    for (const commands::Job& j : queue_.jobs())
        waiting = waiting || (j.live && j.state != commands::JobState::running);
    if (!waiting && queue::lines_outside_jobs(queue_.lines()).empty()) {
        dialogs_.message("Start", "Every job of the list is running or done: nothing to start.");
        return;
    }
    save_settings_file(); // a failure is told; the jobs start all the same
    const bool was_running = runner_.running();
    queue::Runner::Started started = runner_.start(queue_, at_once);
    if (started.scripts == 0 && started.problem.empty()) {
        dialogs_.message("Start", "Every job of the list is running or done: nothing to start.");
        return;
    }
    if (!started.problem.empty()) dialogs_.message("quorbel", started.problem);
    if (started.scripts > 0) {
        for (size_t i = 0; i < started.scripts; ++i)
            view_.start_timer(Timer::lower_priority, idle_delay_ms);
        if (!was_running) view_.start_timer(Timer::watch_scripts, queue::watch_interval_ms);
    }
    jobs_changed(0);
    show_progress();
}

void FrontEnd::stop_queue() {
    if (!dialogs_.ask_yes_no("Stop", "Stop the queue? The running jobs end now, with every "
                                     "program their scripts started; \"Start\" runs them again."))
        return;
    const std::string told = runner_.stop(queue_);
    jobs_changed(0);
    show_progress();
    dialogs_.message("Stop", told);
}

void FrontEnd::shut(Ctl) {
    jobs_changed(queue_.append_line("shutdown.exe -s -f -t 30"));
}

void FrontEnd::cancel(Ctl) {
    event_.kind = Event::close_request;
}

void FrontEnd::files_dropped(const std::vector<std::string>& paths) {
    platform::Os& os = services_.os;
    // A folder stands for the files in it (not those of its folders).
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        if (os.file_info(path)) {
            files.push_back(path);
            continue;
        }
        if (!os.file_exists(path)) continue;
        std::string folder = path;
        if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
        std::vector<std::string> inside = os.list_folder(folder + "*");
        std::sort(inside.begin(), inside.end());
        for (const std::string& name : inside) files.push_back(folder + name);
    }
    if (files.empty()) return;
    bool one_file = paths.size() == 1 && files.size() == 1 && files[0] == paths[0];
    if (one_file)
        take_input(files[0]);
    else
        queue_inputs(files, std::nullopt, "Drop");
}

} // namespace ui
