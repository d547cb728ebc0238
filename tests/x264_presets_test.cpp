// x264's presets and tunes: read from --fullhelp, chosen into the fields,
// shown as words, and written as "--preset P --tune T" plus what differs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frontend/commands/job_block.h"
#include "frontend/commands/pass_command.h"
#include "frontend/commands/x264_presets.h"
#include "frontend/settings/settings_file.h"

using namespace commands;
using settings::Settings;

namespace {

// Reads a whole file from the QUORBEL_TEST_DATA directory into a string; binary mode keeps its
// line endings as they are stored.
std::string data_file(const std::string& name) {
    std::ifstream in(std::string(QUORBEL_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Dereferences find_field's result unchecked, so the key must name a known field; returns the
// field's value as text.
std::string field(const Settings& s, const char* key) {
    return settings::field_text(s, *settings::find_field(key));
}

// The "current" command-line style is the one that writes --preset and --tune; the last test
// switches to "classic" to show lines without them.
Settings current_settings() {
    Settings s;
    s.x264cli = "current";
    return s;
}

} // namespace

// Parsing a real help text and comparing it with the built-in tables shows that the built-ins
// match that build, field by field.
TEST(X264Presets, TheRealFullhelpStatesTheBuiltInDefinitions) {
    // Debian's x264 0.164.3095, from "Presets:" to "Frame-type options:".
    const std::optional<PresetDefinitions> read =
        read_presets(data_file("x264_0.164.3095_fullhelp_presets.txt"));
    // Stops the test here, so the lines below never read an empty optional.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->presets, builtin_presets().presets);
    EXPECT_EQ(read->tunes, builtin_presets().tunes);
    EXPECT_EQ(read->psy_tunes, builtin_presets().psy_tunes);
}

TEST(X264Presets, AShortenedFullhelpAndOneWithoutPresets) {
    // A preset's option lines are joined with single spaces, "Default settings apply." gives an
    // empty text, and "(psy tuning)" marks film as a psy tune. The --ref 1 under --slow-firstpass
    // ends up in no entry.
    const std::string shortened = "Presets:\n"
                                  "      --preset <string>       Use a preset [medium]\n"
                                  "                                  Overridden by user settings.\n"
                                  "                                  - fast:\n"
                                  "                                    --ref 2\n"
                                  "                                    --subme 6\n"
                                  "                                  - medium:\n"
                                  "                                    Default settings apply.\n"
                                  "      --tune <string>         Tune the settings\n"
                                  "                                  - film (psy tuning):\n"
                                  "                                    --deblock -1:-1\n"
                                  "                                  - fastdecode:\n"
                                  "                                    --no-cabac\n"
                                  "      --slow-firstpass        Don't force these faster\n"
                                  "                                  --ref 1\n";
    const std::optional<PresetDefinitions> read = read_presets(shortened);
    ASSERT_TRUE(read);
    // The expected pairs keep the order in which the help states them.
    const std::vector<std::pair<std::string, std::string>> presets = {{"fast", "--ref 2 --subme 6"},
                                                                      {"medium", ""}},
                                                           tunes = {{"film", "--deblock -1:-1"},
                                                                    {"fastdecode", "--no-cabac"}};
    EXPECT_EQ(read->presets, presets);
    EXPECT_EQ(read->tunes, tunes);
    EXPECT_EQ(read->psy_tunes, std::vector<std::string>{"film"});
    // A build before presets states none: the built-in ones are used then.
    EXPECT_FALSE(read_presets("x264 core:67 r1162\nSyntax: x264 [options] -o outfile infile\n"));
}

// Tunes come as one comma-separated string; one psy tune alongside non-psy tunes passes, as do an
// empty preset and tune.
TEST(X264Presets, UnknownNamesAndTwoPsyTunesAreRefusedWithTheKnownNames) {
    const PresetDefinitions& d = builtin_presets();
    EXPECT_FALSE(preset_problem("slow", "film,fastdecode,zerolatency", d));
    EXPECT_FALSE(preset_problem("", "", d));
    // A refusal names the unknown word, then every known name in table order.
    EXPECT_EQ(preset_problem("slowest", "", d).value_or(""),
              "slowest is not one of ultrafast, superfast, veryfast, faster, fast, medium, slow, "
              "slower, veryslow, placebo");
    EXPECT_EQ(preset_problem("slow", "cartoon", d).value_or(""),
              "cartoon is not one of film, animation, grain, stillimage, psnr, ssim, fastdecode, "
              "zerolatency");
    EXPECT_EQ(preset_problem("slow", "film,grain", d).value_or(""),
              "film and grain are both psy tunings: x264 takes one");
}

TEST(X264Presets, APresetSetsItsFieldsAndWhatItLeavesAtX264sDefaults) {
    Settings s = current_settings();
    s.maxgop = "300"; // no preset concerns key frames
    // The returned list holds each preset option that no field holds.
    const std::vector<std::string> rest = choose_preset(s, "veryslow", "", builtin_presets());
    EXPECT_EQ(field(s, "ref"), "16");
    EXPECT_EQ(field(s, "mb"), "8");
    EXPECT_EQ(field(s, "range"), "24");
    // What no field holds is told, each once.
    EXPECT_EQ(rest, (std::vector<std::string>{"--b-adapt 2", "--subme 10", "--rc-lookahead 60"}));
    // Another preset is that preset alone: what veryslow set and slow does
    // not is x264's default again.
    choose_preset(s, "slow", "", builtin_presets());
    EXPECT_EQ(field(s, "ref"), "5");
    EXPECT_EQ(field(s, "mb"), "3");
    EXPECT_EQ(field(s, "range"), "16");
    EXPECT_EQ(s.tre, 2);
    EXPECT_EQ(s.maxgop, "300");
    EXPECT_EQ(preset_words(s), "slow");
    // A tune relative to the preset: animation adds two B-frames and
    // doubles the references.
    choose_preset(s, "slow", "animation,fastdecode", builtin_presets());
    EXPECT_EQ(field(s, "mb"), "5");
    EXPECT_EQ(field(s, "ref"), "10");
    EXPECT_EQ(s.cab, 0);
    EXPECT_EQ(preset_words(s), "slow, animation, fastdecode");
    // No preset and no tune: the record goes, the fields stay.
    choose_preset(s, "", "", builtin_presets());
    EXPECT_EQ(preset_words(s), "");
    EXPECT_EQ(s.presetset, "");
    EXPECT_EQ(field(s, "ref"), "10");
}

TEST(X264Presets, HandChangesAreCountedAndWrittenAfterThePreset) {
    Settings s = current_settings();
    // The commas chain assignments; mode 2 with value 23 is what later appears as --crf 23.
    s.infile = "C:\\in\\clip.y4m", s.outfile = "C:\\out\\clip.mkv";
    s.mode = 2, s.value = "23", s.crelog = 0, s.thr = "1";
    choose_preset(s, "slow", "film", builtin_presets());
    const Pass crf{2, "23", false};
    const std::string line = pass_command(s, crf, {});
    // rfind with position 0 matches only at the start, so this checks that the line begins with
    // the preset and tune.
    EXPECT_EQ(line.rfind("@x264.exe --preset slow --tune film ", 0), 0u) << line;
    // Each option is checked in both its long and short spelling, since the preset already sets
    // it.
    for (const char* set_by_preset : {"--ref", " -r ", "--subme", " -m ", "--deblock", " -f "})
        EXPECT_EQ(line.find(set_by_preset), std::string::npos) << set_by_preset << ": " << line;
    EXPECT_NE(line.find("--crf 23"), std::string::npos) << line;

    // Hand changes are counted against what preset and tune would give; ref 6 and mb 4 differ from
    // slow's 5 and 3.
    s.ref = "6";
    s.mb = "4";
    EXPECT_EQ(preset_words(s), "slow, film + 2 changes");
    // The changed fields come back by name, mb before ref.
    EXPECT_EQ(changed_since_preset(s), (std::vector<std::string>{"mb", "ref"}));
    const std::string changed = pass_command(s, crf, {});
    // The hand-set value is written on the line even though the preset is named.
    EXPECT_NE(changed.find(" 6"), std::string::npos) << changed;
    // A tune added keeps them, where it does not name their fields; a
    // preset chosen anew names --ref.
    choose_preset(s, "slow", "film,fastdecode", builtin_presets());
    EXPECT_EQ(s.ref, "6");
    EXPECT_EQ(preset_words(s), "slow, film, fastdecode + 2 changes");
    choose_preset(s, "veryslow", "film", builtin_presets());
    EXPECT_EQ(s.ref, "16");
    EXPECT_EQ(s.mb, "8");
    EXPECT_EQ(preset_words(s), "veryslow, film");
    // Changed back by hand: no change left.
    choose_preset(s, "slow", "film", builtin_presets());
    s.ref = "6";
    EXPECT_EQ(preset_words(s), "slow, film + 1 change");
    s.ref = "5";
    EXPECT_EQ(preset_words(s), "slow, film");

    // The classic lines carry the fields alone.
    s.x264cli = "classic";
    EXPECT_EQ(pass_command(s, crf, {}).find("--preset"), std::string::npos);
}

TEST(X264Presets, ASettingsFileKeepsThePresetOnlyWhenOneIsInForce) {
    Settings s = current_settings();
    // With no preset in force, "preset" appears nowhere in the saved text.
    EXPECT_EQ(settings::settings_file_text(s).find("preset"), std::string::npos);
    choose_preset(s, "fast", "zerolatency", builtin_presets());
    s.ref = "4";
    const std::string text = settings::settings_file_text(s);
    // Each saved line ends with \r\n; the tune has its own line.
    EXPECT_NE(text.find("preset = fast\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("tune = zerolatency\r\n"), std::string::npos) << text;
    Settings loaded;
    // Loading into fresh Settings restores preset, tune and the hand-set ref 4, so the one change
    // against fast is counted again.
    settings::apply_settings_text(loaded, text, {});
    EXPECT_EQ(preset_words(loaded), "fast, zerolatency + 1 change");
}
