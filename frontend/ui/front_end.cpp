/*
 * Drives the window without touching the platform: it loads the settings file and the session's
 * lists into one live Settings, shows them through ControlView, and routes each control, menu and
 * timer event to the handlers listed in the dispatch table. Start-up runs in two steps, show_start
 * then finish_start, and the job list is loaded before the runner resumes scripts an earlier run
 * left. The composer, queue and runner share the x264 found on disk: current_x264 finds it lazily,
 * check_toolchain searches anew, and each result reaches the composer through x264_changed. The
 * Job page's labels are rebuilt from the runner's watch whenever the queue or a timer reports a
 * change.
 */
#include "frontend/ui/front_end.h"

#include <algorithm>
#include <cmath>

#include "frontend/queue/job_list_file.h"
#include "frontend/settings/choices.h"
#include "frontend/settings/corrections.h"
#include "frontend/ui/control_rules.h"
#include "frontend/ui/layout.h"

namespace ui {

using settings::FieldSpec;

// composer_, queue_ and runner_ read folder_ while they are built; this works only because folder_
// is declared before them in the class, since members are built in declaration order, not in the
// order of this list.
FrontEnd::FrontEnd(Services services, ControlView& view, Dialogs& dialogs,
                   std::string program_folder)
    : services_(services), view_(view), dialogs_(dialogs), folder_{std::move(program_folder)},
      composer_(services.os, services.probe, folder_.job_folders()),
      queue_(services.os, folder_.job_list_file()),
      runner_(services.os, services.processes, folder_.path, folder_.running_record_file()) {}

void FrontEnd::start() {
    show_start();
    finish_start();
}

void FrontEnd::show_start() {
    // The fixed lists with their start items and every field as it stands;
    // the load then shows the settings and every rule in its fixed order.
    for (const ControlSpec& c : layout()) {
        // Only controls whose fixed_items list is not empty get items; the others keep what the
        // view gave them.
        std::vector<std::string> items = fixed_items(c);
        if (!items.empty()) view_.set_items(c.id, items);
    }
    // Every field is first shown from the default-built settings_, so each control holds a value
    // even if the settings file fails to load.
    for (const FieldSpec& f : settings::schema()) show(f);
    session::StartUp up = session::start_up(services_.os, folder_);
    show_lists(up.configurations, up.includes); // the first include script is chosen
    // Loaded last because settings_folder() passes includes_, which show_lists has just filled;
    // loading earlier would see an empty include list.
    load_settings_file();
}

void FrontEnd::finish_start() {
    // The flag makes a second call a no-op, so finish_start may be called again without reloading
    // jobs or resuming scripts twice.
    if (finished_start_) return;
    finished_start_ = true;
    // The job list is read before runner_.resume, which works on the queue's jobs.
    load_job_list();
    tell("quorbel", runner_.resume(queue_));
    jobs_changed(0);
    // The watch timer is armed only when resumed scripts are running; otherwise start_queue arms
    // it later.
    if (runner_.running()) view_.start_timer(Timer::watch_scripts, queue::watch_interval_ms);
    show_progress();
    check_toolchain();
}

void FrontEnd::show(const FieldSpec& field) {
    show_field(view_, settings_, field);
}

void FrontEnd::show_field_of(std::string settings::Settings::*field) {
    show(settings::spec_of(field));
}

void FrontEnd::show_job_fields() {
    for (auto f : {&settings::Settings::infile, &settings::Settings::outfile,
                   &settings::Settings::statsname, &settings::Settings::logname})
        show_field_of(f);
}

session::SettingsFolder FrontEnd::settings_folder() {
    return session::settings_folder(services_.os, folder_, includes_);
}

void FrontEnd::show_lists(const std::vector<std::string>& configurations,
                          const std::vector<std::string>& include_list) {
    view_.set_items(Ctl::cfgname, configurations);
    // The configuration name's text is emptied after the list is refilled, so no stale name is
    // shown as chosen.
    settings_.cfgname.clear();
    show_field_of(&settings::Settings::cfgname);
    includes_ = include_list;
    view_.set_items(Ctl::avsinc, includes_);
    // The choice stays when it is still listed, else the first is chosen.
    settings::choose_include(settings_, includes_);
    show_field_of(&settings::Settings::avsinc);
}

void FrontEnd::loaded() {
    show_loaded(settings_, view_);
    ask_matrix_file();
    show_title();
}

void FrontEnd::ask_matrix_file() {
    // The file dialog opens only for the "custom..." matrix choice; a cancelled dialog passes an
    // empty optional to take_matrix_file.
    if (settings_.cqm != "custom...") return;
    std::optional<std::string> chosen = dialogs_.open_file({"Select a matrix file", "", "*.*|*.*"});
    show_changed(view_, settings_, settings::take_matrix_file(settings_, chosen));
}

void FrontEnd::load_settings_file() {
    std::string path = folder_.settings_file();
    session::Loaded load = session::load_settings(settings_, path, settings_folder());
    loaded();
    // set_aside_as is filled when the file held no settings and was moved aside; the defaults stay
    // in settings_.
    if (load.set_aside_as)
        dialogs_.message("quorbel", session::held_no_settings(path, *load.set_aside_as) +
                                        " The built-in defaults are used.");
}

void FrontEnd::load_job_list() {
    tell("quorbel", queue_.load());
}

void FrontEnd::tell(const std::string& title, const std::optional<std::string>& text) {
    // An empty optional means nothing to report, so callers can pass a step's result straight
    // through.
    if (text) dialogs_.message(title, *text);
}

void FrontEnd::jobs_changed(size_t first) {
    show_jobs(first);
    // queue_.keep writes the list back; any text it returns is shown as a message.
    tell("quorbel", queue_.keep());
}

void FrontEnd::show_jobs(size_t first) {
    std::vector<JobLabel> labels;
    for (const commands::Job& job : queue_.jobs()) {
        std::string text = queue::state_word(job.state);
        // Worked label: a running job that has begun with passes 2, pass 0 and fraction 0.427
        // reads "<state>: pass 1 of 2, 42%"; with one pass it reads "<state>: 42%". The floor
        // keeps 0.999 at 99%.
        if (job.state == commands::JobState::running) {
            auto p = runner_.watch().progress_of(job.id);
            // Its script has gone past it: it is judged when the script ends.
            if (runner_.watch().gone_past(job.id)) text = "ended";
            // A running job its script has not reached yet and that has not begun is labelled
            // "waits its turn".
            if (!runner_.watch().gone_past(job.id) && !(p && p->begun)) text = "waits its turn";
            if (p && p->begun) {
                text += p->passes > 1 ? ": pass " + std::to_string(std::max(p->pass, 1)) + " of " +
                                            std::to_string(p->passes)
                                      : "";
                if (p->fraction)
                    text += (p->passes > 1 ? ", " : ": ") +
                            std::to_string(static_cast<int>(std::floor(*p->fraction * 100))) + "%";
            }
        } else if (job.state == commands::JobState::failed && !job.reason.empty()) {
            text += ": " + job.reason;
        }
        labels.push_back({job.first, text});
    }
    labels_ = std::move(labels);
    view_.show_jobs(queue_.lines(), labels_, first, queue_.selected());
}

void FrontEnd::append_jobs(const commands::JobList& lines) {
    // append_lines gives the index of the first new line, so only the page from there on is
    // redrawn.
    jobs_changed(queue_.append_lines(lines));
}

void FrontEnd::replace_jobs(commands::JobList lines) {
    queue_.assign(std::move(lines));
    jobs_changed(0);
}

void FrontEnd::show_progress() {
    view_.set_title(runner_.title());
    view_.set_progress(runner_.fraction());
    show_title();
}

void FrontEnd::tell_write_failure(const std::string& path) {
    dialogs_.message("quorbel", "Cannot write " + path + ": " + services_.os.last_error());
}

const std::optional<FoundX264>& FrontEnd::current_x264() {
    // The search runs only while nothing is held; when no x264 is found, the next call searches
    // again.
    if (!x264_) {
        x264_ = session::find_x264(services_.tools, folder_.path, settings_.x264help);
        x264_changed();
    }
    return x264_;
}

void FrontEnd::x264_changed() {
    std::optional<commands::X264InUse> in_use;
    if (x264_)
        in_use = commands::X264InUse{x264_->build, x264_->abilities,
                                     services_.tools.avisynth_installed()};
    // The composer gets an empty X264InUse when no x264 was found, along with the extension
    // derived for that case.
    composer_.use_x264(in_use, session::derived_output_extension(x264_));
}

void FrontEnd::check_toolchain() {
    // Unlike current_x264, this always searches again, using the help text saved in x264help from
    // an earlier run.
    x264_ = session::find_x264(services_.tools, folder_.path, settings_.x264help);
    x264_changed();
    if (!x264_) {
        // Told once for the folder, until an x264.exe is found again.
        if (settings_.x264asked == "none") return;
        settings_.x264asked = "none";
        dialogs_.message("x264", missing_x264_note(folder_.path));
        return;
    }
    settings_.x264help = commands::abilities_text(x264_->build, x264_->abilities);
    // Asked once for each build seen, whatever the answer.
    std::string build = std::to_string(x264_->build);
    if (settings_.x264asked == build) return;
    ToolchainOffer offer = toolchain_offer(settings_, *x264_, services_.tools.avisynth_installed());
    if (offer.question.empty()) return;
    // The build is recorded before the question, so a "no" also stops it being asked again; an
    // empty question records nothing and is reconsidered at the next start.
    settings_.x264asked = build;
    if (!dialogs_.ask_yes_no("x264", offer.question)) return;
    if (offer.other_dialect) toggle_x264_dialect();
    if (offer.own_threads) {
        settings_.thr = "0"; // "--threads auto"
        show_field_of(&settings::Settings::thr);
    }
    if (offer.direct_input) toggle_x264_input();
}

void FrontEnd::on_event(Ctl id, Event kind, const std::string& text) {
    event_ = {kind, text};
    const FieldSpec* field = bound_field(control_spec(id));
    // The bound field takes the control's text before any handler runs, so handlers read the new
    // value.
    if (field) settings::set_field(settings_, *field, text);
    // A handler that writes its own field anew (a clamp writing the bound)
    // counts as a new change of that field: its handlers run once more and
    // find it in range.
    for (int round = 0; round < 3; ++round) {
        std::string before = field ? settings::field_text(settings_, *field) : "";
        for (const Dispatch& d : dispatch_table()) {
            if (d.control != id) continue;
            if (d.when == When::any || (d.when == When::changed && kind == Event::changed) ||
                (d.when == When::focus_lost && kind == Event::focus_lost))
                (this->*d.handler)(id);
        }
        if (!field || settings::field_text(settings_, *field) == before) break;
        kind = Event::changed;
    }
    // The title is refreshed only while a preset or tune is set.
    if (!settings_.preset.empty() || !settings_.tune.empty()) show_title();
}

void FrontEnd::on_menu(MenuItem item, int count) {
    switch (item) {
    case MenuItem::current_lines: toggle_x264_dialect(); break;
    case MenuItem::direct_input: toggle_x264_input(); break;
    case MenuItem::jobs_at_once: set_jobs_at_once(count); break;
    case MenuItem::stop:
        if (runner_.running()) stop_queue();
        break;
    case MenuItem::preset: {
        const auto& presets = commands::builtin_presets().presets;
        // Menu item 0 means "none" and item N is presets[N-1]; any count outside 0..N is ignored.
        if (count < 0 || count > static_cast<int>(presets.size())) break;
        choose_preset(count == 0 ? "" : presets[static_cast<size_t>(count) - 1].first,
                      settings_.tune);
        break;
    }
    case MenuItem::tune: {
        const commands::PresetDefinitions& d = commands::builtin_presets();
        if (count < 0 || count > static_cast<int>(d.tunes.size())) break;
        if (count == 0) {
            choose_preset(settings_.preset, "");
            break;
        }
        // One psy tuning at a time: a psy tune takes another's place; a tune
        // chosen again is taken away.
        const std::string chosen = d.tunes[static_cast<size_t>(count) - 1].first;
        std::vector<std::string> tunes;
        bool had = false;
        // Worked case: with tune "A,B" where A is psy and a psy C is chosen, A is dropped, B kept
        // and C appended, giving "B,C"; choosing B again drops it, giving "A".
        for (const std::string& t : commands::split_tunes(settings_.tune)) {
            if (t == chosen)
                had = true;
            else if (!(d.is_psy(t) && d.is_psy(chosen)))
                tunes.push_back(t);
        }
        if (!had) tunes.push_back(chosen);
        std::string joined;
        for (const std::string& t : tunes) joined += (joined.empty() ? "" : ",") + t;
        choose_preset(settings_.preset, joined);
        break;
    }
    }
}

const commands::PresetDefinitions& FrontEnd::preset_definitions() {
    // Read again only when another x264 build is in use.
    const std::optional<FoundX264>& x264 = current_x264();
    const int build = x264 ? x264->build : 0;
    // Build 0 stands for no x264 found, so finding or losing one also triggers a reread.
    if (!presets_ || presets_build_ != build) {
        presets_ = session::preset_definitions(services_.tools, x264);
        presets_build_ = build;
    }
    return *presets_;
}

void FrontEnd::choose_preset(const std::string& preset, const std::string& tunes) {
    const commands::PresetDefinitions& d = preset_definitions();
    if (std::optional<std::string> problem = commands::preset_problem(preset, tunes, d)) {
        // A refused choice is told and settings_ stays unchanged.
        dialogs_.message("Preset", *problem + ".");
        return;
    }
    commands::choose_preset(settings_, preset, tunes, d);
    // loaded() reshows every field the preset changed and may ask for a matrix file.
    loaded();
}

void FrontEnd::show_title() {
    // show_progress sets the title first; when not running, this call replaces it with the preset
    // words.
    if (runner_.running()) return; // the queue's progress is shown there
    const std::string words = commands::preset_words(settings_);
    view_.set_title(words.empty() ? std::string(queue::window_title)
                                  : std::string(queue::window_title) + " - " + words);
}

void FrontEnd::toggle_x264_dialect() {
    // Flips between the first two dialects: index 0 when the current one is in use, else index 1.
    settings_.x264cli = settings::x264_dialects[settings::current_x264(settings_) ? 0 : 1].name;
    show_field_of(&settings::Settings::x264cli);
}

void FrontEnd::toggle_x264_input() {
    settings_.x264input = settings::x264_inputs[settings::direct_input(settings_) ? 0 : 1].name;
    show_field_of(&settings::Settings::x264input);
}

void FrontEnd::set_jobs_at_once(int count) {
    const int most = static_cast<int>(services_.os.processors());
    // Clamped to 1 through the processor count: 12 on an 8-processor machine becomes 8; a count of
    // 0 or less becomes 1.
    settings_.jobsatonce = std::max(1, std::min(count, most));
    show(settings::spec_of(&settings::Settings::jobsatonce));
}

size_t FrontEnd::jobs_at_once() {
    // Clamped again because jobsatonce may come from a settings file written on another machine.
    return static_cast<size_t>(std::max(
        1, std::min<int>(settings_.jobsatonce, static_cast<int>(services_.os.processors()))));
}

void FrontEnd::on_timer(Timer timer) {
    if (timer == Timer::lower_priority) {
        // One pid is taken per timer; start_queue arms one lower_priority timer for each script it
        // starts.
        if (std::optional<uint32_t> pid = runner_.take_waiting())
            services_.processes.set_idle_priority(*pid); // a failure changes nothing
        return;
    }
    std::vector<std::string> told = runner_.look(queue_);
    show_progress();
    if (told.empty())
        show_jobs(queue_.lines().size()); // the states and progress beside the lines
    else
        jobs_changed(0);
    tell("quorbel", runner_.take_record_problem());
    for (const std::string& text : told) dialogs_.message("quorbel", text);
    // The watch timer is armed again only while scripts are still running.
    if (runner_.running()) view_.start_timer(Timer::watch_scripts, queue::watch_interval_ms);
}

bool FrontEnd::save_settings_file() {
    std::string path = folder_.settings_file();
    if (session::save_settings(settings_, path, services_.os)) return true;
    tell_write_failure(path);
    return false;
}

} // namespace ui
