/*
 * Defines x264's presets and tunes as option lists, either built in or read from a build's
 * --fullhelp text, and applies a chosen preset and tunes to the settings through the option table.
 * choose_preset first resets every field that any preset or tune touches to x264's default, then
 * applies the preset and the tunes in order. It records those fields' values in presetset as
 * "key=value" words, and then puts back hand changes that the new choice does not name.
 * changed_since_preset, preset_words and options_under_preset compare the settings against that
 * record.
 */
#include "frontend/commands/x264_presets.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "frontend/commands/text_parts.h"
#include "frontend/commands/x264_options.h"
#include "frontend/settings/corrections.h"
#include "frontend/settings/text_number.h"

namespace commands {

using settings::Settings;

namespace {

// Current x264's presets and tunes (build 3095), as its --fullhelp states them.
PresetDefinitions make_builtin() {
    // --psy-rd, --rc-lookahead and the other options without a field are returned as not held when
    // applied, so their <unset> values are never read.
    PresetDefinitions d;
    d.presets = {
        {"ultrafast", "--no-8x8dct --aq-mode 0 --b-adapt 0 --bframes 0 --no-cabac --no-deblock "
                      "--no-mbtree --me dia --no-mixed-refs --partitions none --rc-lookahead 0 "
                      "--ref 1 --scenecut 0 --subme 0 --trellis 0 --no-weightb --weightp 0"},
        {"superfast", "--no-mbtree --me dia --no-mixed-refs --partitions i8x8,i4x4 "
                      "--rc-lookahead 0 --ref 1 --subme 1 --trellis 0 --weightp 1"},
        {"veryfast", "--no-mixed-refs --rc-lookahead 10 --ref 1 --subme 2 --trellis 0 --weightp 1"},
        {"faster", "--no-mixed-refs --rc-lookahead 20 --ref 2 --subme 4 --weightp 1"},
        {"fast", "--rc-lookahead 30 --ref 2 --subme 6 --weightp 1"},
        {"medium", ""},
        {"slow", "--direct auto --rc-lookahead 50 --ref 5 --subme 8 --trellis 2"},
        {"slower", "--b-adapt 2 --direct auto --me umh --partitions all --rc-lookahead 60 --ref 8 "
                   "--subme 9 --trellis 2"},
        {"veryslow", "--b-adapt 2 --bframes 8 --direct auto --me umh --merange 24 --partitions all "
                     "--ref 16 --subme 10 --trellis 2 --rc-lookahead 60"},
        {"placebo", "--bframes 16 --b-adapt 2 --direct auto --slow-firstpass --no-fast-pskip "
                    "--me tesa --merange 24 --partitions all --rc-lookahead 60 --ref 16 "
                    "--subme 11 --trellis 2"},
    };
    d.tunes = {
        {"film", "--deblock -1:-1 --psy-rd <unset>:0.15"},
        {"animation", "--bframes {+2} --deblock 1:1 --psy-rd 0.4:<unset> --aq-strength 0.6 "
                      "--ref {Double if >1 else 1}"},
        {"grain", "--aq-strength 0.5 --no-dct-decimate --deadzone-inter 6 --deadzone-intra 6 "
                  "--deblock -2:-2 --ipratio 1.1 --pbratio 1.1 --psy-rd <unset>:0.25 --qcomp 0.8"},
        {"stillimage", "--aq-strength 1.2 --deblock -3:-3 --psy-rd 2.0:0.7"},
        {"psnr", "--aq-mode 0 --no-psy"},
        {"ssim", "--aq-mode 2 --no-psy"},
        {"fastdecode", "--no-cabac --no-deblock --no-weightb --weightp 0"},
        {"zerolatency", "--bframes 0 --force-cfr --no-mbtree --sync-lookahead 0 --sliced-threads "
                        "--rc-lookahead 0"},
    };
    // The tunes listed here count as psy tunings, and preset_problem refuses two of them together.
    d.psy_tunes = {"film", "animation", "grain", "stillimage", "psnr", "ssim"};
    return d;
}

// Trims spaces only, not tabs; an all-space line gives "".
std::string trimmed(const std::string& line) {
    const size_t a = line.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return line.substr(a, line.find_last_not_of(' ') - a + 1);
}

// The items of one option's help ("- slow:" and the option lines under it)
// from the line after `head` on, up to the next option.
std::vector<std::pair<std::string, std::string>> items_after(const std::vector<std::string>& lines,
                                                             const std::string& head,
                                                             std::vector<std::string>* psy) {
    std::vector<std::pair<std::string, std::string>> items;
    size_t i = 0;
    while (i < lines.size() && trimmed(lines[i]).rfind(head, 0) != 0) ++i;
    for (++i; i < lines.size(); ++i) {
        const std::string t = trimmed(lines[i]);
        // An option heading sits at an indent of fewer than ten spaces; option lines under an item
        // are indented further and are kept.
        if (t.rfind("--", 0) == 0 && lines[i].find_first_not_of(' ') < 10) break; // the next option
        if (t.rfind("- ", 0) == 0 && t.back() == ':') {
            // An item line has the form "- name:". A parenthesised note after the name is cut off,
            // and if the note contains "psy tuning" the name is also put in psy: "- film (psy
            // tuning):" gives film.
            std::string name = t.substr(2, t.size() - 3);
            const size_t paren = name.find(" (");
            if (paren != std::string::npos) {
                if (psy && name.find("psy tuning") != std::string::npos)
                    psy->push_back(name.substr(0, paren));
                name.resize(paren);
            }
            items.emplace_back(name, "");
        } else if (!items.empty() && t.rfind("--", 0) == 0) {
            std::string& options = items.back().second;
            options += (options.empty() ? "" : " ") + t;
        }
    }
    return items;
}

// The "key=value" pairs of a preset's record.
std::map<std::string, std::string> record_of(const std::string& text) {
    // Words without '=' are ignored, and a key given twice keeps its last value.
    std::map<std::string, std::string> record;
    std::istringstream in(text);
    for (std::string pair; in >> pair;) {
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) record[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    return record;
}

std::vector<std::string> keys_of(const X264Option& o) {
    std::vector<std::string> keys;
    std::istringstream in(o.fields);
    for (std::string key; in >> key;) keys.push_back(key);
    return keys;
}

std::string field_value(const Settings& s, const std::string& key) {
    const settings::FieldSpec* f = settings::find_field(key);
    return f ? settings::field_text(s, *f) : "";
}

// A tune's value relative to the field as it stands: "{+2}" adds two,
// "{Double if >1 else 1}" doubles a value above one.
std::string resolved(const Settings& s, const OptionWord& w) {
    // Only a braced value on an option with a field is worked out, from that option's first field
    // as it stands. With bframes at 3, "{+2}" gives "5"; with ref at 3, "{Double if >1 else 1}"
    // gives "6", and with ref at 1 it gives "1".
    if (w.value.empty() || w.value[0] != '{' || !w.option) return w.value;
    const std::vector<std::string> keys = keys_of(*w.option);
    if (keys.empty()) return w.value;
    const int now = settings::integer_value(field_value(s, keys[0]));
    if (w.value.rfind("{+", 0) == 0) return std::to_string(now + std::atoi(w.value.c_str() + 2));
    if (w.value.rfind("{Double", 0) == 0) return std::to_string(now > 1 ? now * 2 : 1);
    return w.value;
}

// x264's defaults for the fields our options carry, as options: what a
// preset builds on.
const char* const x264_default_options =
    "--ref 3 --subme 7 --trellis 1 --me hex --merange 16 --bframes 3 --b-adapt 1 "
    "--b-pyramid normal --weightb --direct spatial --8x8dct --partitions p8x8,b8x8,i8x8,i4x4 "
    "--aq-mode 1 --aq-strength 1.0 --deblock 0:0 --mixed-refs --fast-pskip --qcomp 0.6 "
    "--ipratio 1.4 --pbratio 1.3 --scenecut 40 --keyint 250 --min-keyint 25 "
    "--deadzone-inter 21 --deadzone-intra 11 --qpmin 0 --qpmax 69 --qpstep 4 --nr 0 --b-bias 0 "
    "--cqm flat --ratetol 1.0 --vbv-init 0.9 --vbv-bufsize 0 --vbv-maxrate 0";

} // namespace

// The pointer refers into presets, so it stays valid only while this object and its list stay
// unchanged; the first matching name wins.
const std::string* PresetDefinitions::preset(const std::string& name) const {
    for (const auto& [n, options] : presets)
        if (n == name) return &options;
    return nullptr;
}

const std::string* PresetDefinitions::tune(const std::string& name) const {
    for (const auto& [n, options] : tunes)
        if (n == name) return &options;
    return nullptr;
}

bool PresetDefinitions::is_psy(const std::string& tune) const {
    return std::find(psy_tunes.begin(), psy_tunes.end(), tune) != psy_tunes.end();
}

const PresetDefinitions& builtin_presets() {
    // Built on the first call and shared by every later caller.
    static const PresetDefinitions d = make_builtin();
    return d;
}

std::optional<PresetDefinitions> read_presets(const std::string& fullhelp) {
    const std::vector<std::string> lines = split_lines(fullhelp);
    PresetDefinitions d;
    d.presets = items_after(lines, "--preset <string>", nullptr);
    d.tunes = items_after(lines, "--tune <string>", &d.psy_tunes);
    // Help text without a preset list gives nullopt; presets with no tunes are accepted.
    if (d.presets.empty()) return std::nullopt;
    return d;
}

std::optional<std::string> preset_problem(const std::string& preset, const std::string& tunes,
                                          const PresetDefinitions& d) {
    auto list = [](const std::vector<std::pair<std::string, std::string>>& items) {
        std::string names;
        for (const auto& [name, options] : items) names += (names.empty() ? "" : ", ") + name;
        return names;
    };
    // An empty preset means x264's default and is accepted. An unknown preset is reported together
    // with the list of known ones.
    if (!preset.empty() && !d.preset(preset)) return preset + " is not one of " + list(d.presets);
    std::string psy;
    std::istringstream in(tunes);
    // Each comma-separated tune must be known, and a second psy tuning is refused: "film,grain"
    // gives "film and grain are both psy tunings: x264 takes one".
    for (std::string tune; std::getline(in, tune, ',');) {
        if (!d.tune(tune)) return tune + " is not one of " + list(d.tunes);
        if (!d.is_psy(tune)) continue;
        if (!psy.empty()) return psy + " and " + tune + " are both psy tunings: x264 takes one";
        psy = tune;
    }
    return std::nullopt;
}

std::vector<std::string> choose_preset(Settings& s, const std::string& preset,
                                       const std::string& tunes, const PresetDefinitions& d) {
    // Changes made by hand since the last choice stay, unless a preset or
    // tune chosen now (not kept from before) names their fields.
    std::map<std::string, std::string> by_hand;
    // Hand changes are measured against presetset before it is cleared below, and each keeps its
    // field's current text.
    for (const std::string& key : changed_since_preset(s)) by_hand[key] = field_value(s, key);
    const std::string old_preset = s.preset;
    const std::vector<std::string> old_tunes = split_tunes(s.tune);
    s.preset = preset;
    s.tune = tunes;
    s.presetset.clear();
    // With neither a preset nor tunes, the fields stay as they stand and presetset stays empty, so
    // nothing counts as changed afterwards.
    if (preset.empty() && tunes.empty()) return {};
    // The fields some preset or tune sets: x264's default first, where this
    // one leaves it, so that one preset after another is that preset alone.
    std::set<std::string> concerned, named;
    auto fields_of = [](const std::string* options, std::set<std::string>& keys) {
        if (!options) return;
        for (const OptionWord& w : read_option_list(*options))
            if (w.option)
                for (const std::string& key : keys_of(*w.option)) keys.insert(key);
    };
    // concerned covers the fields of every known preset and tune, not only the chosen ones, so the
    // defaults undo what an earlier choice set.
    for (const auto& item : d.presets) fields_of(&item.second, concerned);
    for (const auto& item : d.tunes) fields_of(&item.second, concerned);
    // named holds only the fields of a newly chosen preset or newly added tunes. Keeping slow and
    // adding film names only film's deblock fields, so a hand-changed --ref survives.
    if (preset != old_preset) fields_of(d.preset(preset.empty() ? "medium" : preset), named);
    for (const std::string& tune : split_tunes(tunes))
        if (std::find(old_tunes.begin(), old_tunes.end(), tune) == old_tunes.end())
            fields_of(d.tune(tune), named);
    std::vector<std::string> rest;
    // While applying defaults, a word is skipped unless it carries a concerned field, and its
    // not-held results are dropped. The not-held results of the preset and tunes are gathered once
    // each.
    auto run = [&](const std::string& options, bool defaults) {
        for (OptionWord& w : read_option_list(options)) {
            if (w.name.empty()) continue;
            if (defaults) {
                const std::vector<std::string> keys =
                    w.option ? keys_of(*w.option) : std::vector<std::string>{};
                if (std::none_of(keys.begin(), keys.end(),
                                 [&](const std::string& k) { return concerned.count(k) > 0; }))
                    continue;
            }
            // resolved reads the field as earlier words left it, so the tunes' relative values
            // build on the preset applied before them.
            w.value = resolved(s, w);
            for (const std::string& r : apply_x264_options(s, {w}))
                if (!defaults && std::find(rest.begin(), rest.end(), r) == rest.end())
                    rest.push_back(r);
        }
    };
    // x264 states its presets on its own scale (--subme 8 is the current
    // builds' 8), whichever lines the settings write.
    const std::string dialect = s.x264cli;
    // The dialect is restored after the last tune, so the settings keep writing the lines they did
    // before.
    s.x264cli = "current";
    run(x264_default_options, true);
    // Flags on by default that no option of x264 turns on.
    if (concerned.count("cab")) s.cab = 1;
    if (concerned.count("dctd")) s.dctd = 1;
    if (const std::string* options = d.preset(preset.empty() ? "medium" : preset))
        run(*options, false);
    for (const std::string& tune : split_tunes(tunes))
        if (const std::string* options = d.tune(tune)) run(*options, false);
    s.x264cli = dialect;
    // Corrections run before the record is taken, so a correction is not counted as a hand change.
    settings::correct_after_load(s);
    // The record is taken before hand changes are put back, so those changes still count in
    // changed_since_preset and in preset_words.
    for (const std::string& key : concerned)
        if (settings::find_field(key))
            s.presetset += (s.presetset.empty() ? "" : " ") + key + "=" + field_value(s, key);
    bool kept = false;
    // A hand-changed field that the new choice names takes the new value; the others get their
    // hand value back, followed by another round of corrections.
    for (const auto& [key, value] : by_hand)
        if (!named.count(key))
            settings::set_field(s, *settings::find_field(key), value), kept = true;
    if (kept) settings::correct_after_load(s);
    return rest;
}

std::vector<std::string> split_tunes(const std::string& tunes) {
    std::vector<std::string> list;
    std::istringstream in(tunes);
    // Empty pieces are dropped, so "film,,grain" gives film and grain.
    for (std::string tune; std::getline(in, tune, ',');)
        if (!tune.empty()) list.push_back(tune);
    return list;
}

std::vector<std::string> changed_since_preset(const Settings& s) {
    std::vector<std::string> changed;
    // A recorded field counts as changed when its current text differs from the text in the
    // record.
    for (const auto& [key, value] : record_of(s.presetset))
        if (field_value(s, key) != value) changed.push_back(key);
    return changed;
}

std::string preset_words(const Settings& s) {
    if (s.preset.empty() && s.tune.empty()) return "";
    std::string words = s.preset.empty() ? "medium" : s.preset;
    for (const std::string& tune : split_tunes(s.tune)) words += ", " + tune;
    const size_t changed = changed_since_preset(s).size();
    // For preset slow, tune film and one field that differs from its record, this gives "slow,
    // film + 1 change".
    if (changed > 0)
        words += " + " + std::to_string(changed) + (changed == 1 ? " change" : " changes");
    return words;
}

std::string options_under_preset(const Settings& s, const std::string& options) {
    // The result starts with a space and always names a preset, using medium when none is set.
    std::string text = " --preset " + (s.preset.empty() ? std::string("medium") : s.preset);
    if (!s.tune.empty()) text += " --tune " + s.tune;
    const std::map<std::string, std::string> record = record_of(s.presetset);
    for (const OptionWord& w : read_option_list(options)) {
        // An option is left out only when it has fields and every one of them still matches
        // presetset. Options with no row or no fields, and the input word, are always kept with
        // their line text.
        bool as_set = w.option && w.option->fields[0] != '\0';
        if (as_set)
            for (const std::string& key : keys_of(*w.option)) {
                auto it = record.find(key);
                as_set = as_set && it != record.end() && field_value(s, key) == it->second;
            }
        if (!as_set) text += " " + w.text;
    }
    return text;
}

} // namespace commands
