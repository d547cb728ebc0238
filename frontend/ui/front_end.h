// The window's logic, free of any platform: a plain window over narrow
// parts. It holds the one live Settings with their rules, the job composer
// (commands/job_composer.h), the queue (queue/job_queue.h) and the scripts
// that run it (queue/runner.h). The Win32 layer builds the controls, hands
// every event of the window here through one route (on_event, on_menu,
// on_timer, files_dropped, close_box) and applies what the logic decides
// through ControlView; questions go through Dialogs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/commands/job_check.h"
#include "frontend/commands/job_composer.h"
#include "frontend/commands/x264_presets.h"
#include "frontend/queue/job_queue.h"
#include "frontend/queue/runner.h"
#include "frontend/session/session.h"
#include "frontend/settings/settings.h"
#include "frontend/ui/control_view.h"
#include "frontend/ui/dialogs.h"
#include "frontend/ui/toolchain_question.h"
#include "platform/media_probe.h"
#include "platform/os.h"
#include "platform/processes.h"
#include "platform/tools.h"

namespace ui {

// What a control reports, as far as the handlers tell kinds apart.
enum class Event {
    none,
    changed,       // text typed or set, box clicked, item chosen, slider moved
    focus_lost,    // the control lost the input focus
    close_request, // the window is to close: its close box, Alt+F4 or "Cancel"
};

// The items of the window's system menu.
enum class MenuItem {
    current_lines, // "Lines for current x264": the dialect of the x264 lines
    direct_input,  // "x264 opens the input itself": inputs without AviSynth wrappers
    jobs_at_once,  // "Jobs at once" > N
    stop,          // "Stop the queue"
    preset,        // "Preset" > none (0), then x264's presets in order
    tune,          // "Tune" > none (0), then x264's tunes in order
};

// The system services the window's logic uses.
struct Services {
    platform::Os& os;
    platform::MediaProbe& probe;
    platform::Processes& processes;
    platform::Tools& tools;
};

class FrontEnd {
  public:
    FrontEnd(Services services, ControlView& view, Dialogs& dialogs, std::string program_folder);

    // Start-up once the window and its controls exist: what the first page
    // shows (show_start), then the rest (finish_start).
    void start();
    // The lists and start states, the session's start (include script,
    // lists) and the settings file: what the window shows first.
    void show_start();
    // What the first paint does not need, run once the window waits for
    // input (before any input is taken): the job list of the last run, the
    // scripts an earlier run left (queue::Runner::resume), then the x264 in
    // use (see toolchain_question.h), which runs x264.exe. Runs once; later
    // calls do nothing.
    void finish_start();

    // The window's events. A control reported an event and the text it now
    // holds: its bound field takes the text, then the control's handlers run.
    void on_event(Ctl id, Event event, const std::string& text = "");
    // An item of the system menu; `count` for "Jobs at once".
    void on_menu(MenuItem item, int count = 0);
    // A timer has run out: the oldest started script still waiting is set
    // to the idle priority class, or the running scripts are looked at and
    // each one that has ended is reported.
    void on_timer(Timer timer);
    // Files were dropped on the window: one file is taken as a pick with the
    // input "..." (its names derived); several, or a folder (its files), are
    // queued as "Files input" queues them, each into its own folder.
    void files_dropped(const std::vector<std::string>& paths);
    // The window's close box.
    void close_box() { event_.kind = Event::close_request; }
    bool closing() const { return event_.kind == Event::close_request; }
    // The end of the program: the settings file is written.
    bool shut_down() { return save_settings_file(); }
    // Writes quorbel.ini in the program's folder; a failure is told, with
    // the file's name and the system's reason, and false returned.
    bool save_settings_file();

    // Lines put into the job list as they stand, as a list opened from a
    // file would be: appended, or in place of the whole list. They are kept
    // in quorbel.jobs.
    void append_jobs(const commands::JobList& lines);
    void replace_jobs(commands::JobList lines);

    // The live settings the controls are bound to.
    settings::Settings& settings() { return settings_; }
    const queue::JobQueue& queue() const { return queue_; }
    const queue::Runner& runner() const { return runner_; }
    // How many scripts "Start" runs at once: the setting, 1 to the processors.
    size_t jobs_at_once();
    // The x264 the scripts will call, as found at start-up.
    const std::optional<FoundX264>& x264() const { return x264_; }
    // The extension derived outputs get: "mkv" for an x264 that writes no MP4.
    std::string output_extension() const { return session::derived_output_extension(x264_); }
    // The items of the AviSynth include list as the window shows them.
    const std::vector<std::string>& includes() const { return includes_; }

  private:
    // Start-up and the settings.
    void show(const settings::FieldSpec& field);
    void show_field_of(std::string settings::Settings::*field);
    void show_job_fields();
    void loaded();
    void ask_matrix_file();
    session::SettingsFolder settings_folder();
    void show_lists(const std::vector<std::string>& configurations,
                    const std::vector<std::string>& includes);
    void load_settings_file();
    void load_job_list();
    void check_toolchain();
    void tell_write_failure(const std::string& path);
    const std::optional<FoundX264>& current_x264();
    void x264_changed();
    void toggle_x264_dialect();
    void toggle_x264_input();
    void set_jobs_at_once(int count);
    // The presets and tunes of the x264 in use (its --fullhelp, read once
    // per build), or current x264's.
    const commands::PresetDefinitions& preset_definitions();
    void choose_preset(const std::string& preset, const std::string& tunes);
    void show_title();

    // The queue: the Job page shown anew from line `first` on (the states
    // and the progress with it) and kept in quorbel.jobs.
    void jobs_changed(size_t first);
    void show_jobs(size_t first);
    void show_progress();
    void tell(const std::string& title, const std::optional<std::string>& text);

    // The handlers of the controls (handlers.cpp), each for its control.
    void stats_file(Ctl);  // statsfile "..."
    void log_file(Ctl);    // log "..."
    void input_file(Ctl);  // input "..."
    void output_file(Ctl); // output "..."
    void files_input(Ctl); // "Files input": a batch of inputs
    void refresh(Ctl);     // the configuration-name and include lists
    void save_config(Ctl); // "S"
    void load_config(Ctl); // "L"
    void load_default(Ctl);
    void add(Ctl);
    void clear(Ctl);
    void job_selected(Ctl); // the user selected a line
    void view_line(Ctl);
    void edit_line(Ctl);
    void line_up(Ctl);
    void line_down(Ctl);
    void disable_line(Ctl);
    void delete_line(Ctl); // "del": the block around the selection
    void make_bat(Ctl);
    void start_button(Ctl); // "Start"
    void shut(Ctl);
    void cancel(Ctl);
    void start_queue(size_t at_once);
    void stop_queue();
    void take_input(const std::string& picked);
    void queue_inputs(const std::vector<std::string>& names,
                      const std::optional<std::string>& output_folder, const std::string& title);
    bool refused_name(const std::string& name);
    bool line_locked(size_t at);
    // The handlers of the settings' own fields (event_dispatch.cpp): rules
    // that enable and relabel controls, corrections, clamps.
    template <auto rule> void apply(Ctl);
    template <auto correction> void correct(Ctl);
    void clamp(Ctl);
    void mode(Ctl);
    void ref(Ctl);
    void bframes(Ctl);
    void motion_search(Ctl);
    void aq(Ctl);
    void matrix(Ctl);

    // Which handler runs for which event of which control (event_dispatch.cpp).
    enum class When { any, changed, focus_lost };
    struct Dispatch {
        Ctl control;
        When when;
        void (FrontEnd::*handler)(Ctl);
    };
    static const std::vector<Dispatch>& dispatch_table();

    // The last event the loop received, with the text its control holds (as
    // the text of the control's bound field); a handler may overwrite it.
    struct ControlEvent {
        Event kind = Event::none;
        std::string text;
    };

    Services services_;
    ControlView& view_;
    Dialogs& dialogs_;
    const session::ProgramFolder folder_;
    // The settings, and the items of the AviSynth include list as the window
    // shows them, which `avsinc` chooses from.
    settings::Settings settings_;
    std::vector<std::string> includes_;
    commands::JobComposer composer_;
    queue::JobQueue queue_;
    queue::Runner runner_;
    ControlEvent event_;
    std::optional<FoundX264> x264_;
    std::vector<JobLabel> labels_; // what the Job page shows beside the jobs' lines
    std::optional<commands::PresetDefinitions> presets_;
    int presets_build_ = 0; // the x264 build they are of (0: none found)
    bool finished_start_ = false;
};

// How long after "Start" the script's process is set to the idle class;
// the script itself waits 1000 ms before its first job.
constexpr int idle_delay_ms = 600;

} // namespace ui
