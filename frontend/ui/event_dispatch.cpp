// Which handler runs for which event of which control, and the handlers of
// the settings' own fields: the rules that enable, show and relabel
// controls, the corrections and the clamps.
#include "frontend/settings/corrections.h"
#include "frontend/ui/control_rules.h"
#include "frontend/ui/front_end.h"
#include "frontend/ui/layout.h"

namespace ui {

// A control-state rule as a handler: it reads the settings and sets the controls.
template <auto rule> void FrontEnd::apply(Ctl) {
    // The control argument is ignored, because the rule reads all of the settings and sets every
    // control it covers.
    rule(settings_, view_);
}
// A correction of the settings as a handler: the fields it changed are shown.
template <auto correction> void FrontEnd::correct(Ctl) {
    // The correction returns the fields it changed, and only those are shown again.
    show_changed(view_, settings_, correction(settings_));
}
// Clamps the control's own field against its limits.
void FrontEnd::clamp(Ctl control) {
    // The control's spec names the field it is bound to; that field's text member is clamped, and
    // any change is shown.
    show_changed(view_, settings_,
                 settings::clamp(settings_, bound_field(control_spec(control))->text));
}
void FrontEnd::mode(Ctl control) {
    // The value is validated before the mode rules run, so the rules read the corrected value.
    correct<settings::validate_value>(control);
    apply<mode_rules>(control);
}
void FrontEnd::ref(Ctl control) {
    // The ref count is clamped first, so the mixed-refs rule sees the bounded count.
    clamp(control);
    apply<mixed_refs_rule>(control);
}
void FrontEnd::bframes(Ctl control) {
    // Here too the B-frame count is clamped before the rules read it.
    clamp(control);
    apply<bframe_rules>(control);
}
void FrontEnd::motion_search(Ctl control) {
    // Both the "m" and "ms" controls run both rules, which share this handler.
    apply<chroma_me_rule>(control);
    apply<me_range_rule>(control);
}
// Ticking AQ warns first with the classic lines.
void FrontEnd::aq(Ctl control) {
    // The warning, when due, comes before the rule changes any controls.
    if (aq_warning_due(settings_)) dialogs_.message(aq_warning_title, aq_warning_text);
    apply<aq_rule>(control);
}
void FrontEnd::matrix(Ctl) {
    // Any event on the matrix control asks for a matrix file.
    ask_matrix_file();
}

const std::vector<FrontEnd::Dispatch>& FrontEnd::dispatch_table() {
    // The table is built once, on the first call.
    static const std::vector<Dispatch> table = [] {
        using F = FrontEnd;
        // When filters the event kind: "bias" corrects the slider only when the box loses focus,
        // and "value" is validated on every change. The "mode" and "size_box" controls share one
        // handler.
        std::vector<Dispatch> t = {
            {Ctl::deb_a, When::any, &F::correct<settings::deblock_mirrors>},
            {Ctl::deb_b, When::any, &F::correct<settings::deblock_mirrors>},
            {Ctl::biasbar, When::any, &F::correct<settings::bias_from_slider>},
            {Ctl::bias, When::focus_lost, &F::correct<settings::slider_from_bias>},
            {Ctl::value, When::changed, &F::correct<settings::validate_value>},
            {Ctl::mode, When::any, &F::mode},
            {Ctl::size_box, When::any, &F::mode},
            {Ctl::ref, When::any, &F::ref},
            {Ctl::a1, When::any, &F::apply<partition_rules>},
            {Ctl::a2, When::any, &F::apply<partition_rules>},
            {Ctl::mb, When::any, &F::bframes},
            {Ctl::m, When::any, &F::motion_search},
            {Ctl::ms, When::any, &F::motion_search},
            {Ctl::cab, When::any, &F::apply<trellis_rule>},
            {Ctl::aud, When::any, &F::apply<audio_bitrate_rule>},
            {Ctl::ae, When::any, &F::apply<audio_unit_caption>},
            {Ctl::crelog, When::any, &F::apply<log_file_rule>},
            {Ctl::aq, When::any, &F::aq},
            {Ctl::cqm, When::any, &F::matrix},
            {Ctl::stats_button, When::any, &F::stats_file},
            {Ctl::log_button, When::any, &F::log_file},
            {Ctl::input_button, When::any, &F::input_file},
            {Ctl::output_button, When::any, &F::output_file},
            {Ctl::files_input, When::any, &F::files_input},
            {Ctl::load_default, When::any, &F::load_default},
            {Ctl::refresh, When::any, &F::refresh},
            {Ctl::save_config, When::any, &F::save_config},
            {Ctl::load_config, When::any, &F::load_config},
            {Ctl::add, When::any, &F::add},
            {Ctl::job_list, When::any, &F::job_selected},
            {Ctl::view, When::any, &F::view_line},
            {Ctl::up, When::any, &F::line_up},
            {Ctl::down, When::any, &F::line_down},
            {Ctl::edit, When::any, &F::edit_line},
            {Ctl::del, When::any, &F::delete_line},
            {Ctl::disable, When::any, &F::disable_line},
            {Ctl::clear, When::any, &F::clear},
            {Ctl::make_bat, When::any, &F::make_bat},
            {Ctl::start, When::any, &F::start_button},
            {Ctl::shut, When::any, &F::shut},
            {Ctl::cancel, When::any, &F::cancel},
        };
        // These controls only clamp their own field, so they share a single appended entry each.
        for (Ctl c : {Ctl::kfb, Ctl::bfr, Ctl::vbr, Ctl::minqp, Ctl::maxqp, Ctl::qps, Ctl::thr,
                      Ctl::range, Ctl::sct, Ctl::vbs, Ctl::vmb, Ctl::vib, Ctl::bv})
            t.push_back({c, When::any, &F::clamp});
        return t;
    }();
    return table;
}

} // namespace ui
