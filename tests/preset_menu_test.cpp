// The "Preset" and "Tune" submenus: the fields they set, the title that
// says what is in force, and named configurations that carry them.
#include <gtest/gtest.h>

#include "front_end_fixture.h"

using namespace ui;
using test::FrontEndTest;

namespace {

// The menus' items, in the order of x264's lists: 0 is "none".
constexpr int slow = 7, veryslow = 9, film = 1, grain = 3, fastdecode = 7;

} // namespace

TEST_F(FrontEndTest, APresetAndTunesSetTheFieldsAndTheTitleSaysSo) {
    session::create_working_folders(os, {dir.path()});
    app.start();
    app.on_menu(MenuItem::preset, veryslow);
    EXPECT_EQ(s.ref, "16");
    EXPECT_EQ(view.fields["ref"], "16"); // the control shows it
    app.on_menu(MenuItem::preset, slow);
    EXPECT_EQ(s.ref, "5");
    EXPECT_EQ(s.mb, "3"); // veryslow's 8 B-frames went with it
    EXPECT_EQ(view.title, "quorbel - slow");
    // Tunes: a psy tune takes another's place; others combine; chosen
    // again, a tune goes.
    app.on_menu(MenuItem::tune, film);
    app.on_menu(MenuItem::tune, fastdecode);
    EXPECT_EQ(s.tune, "film,fastdecode");
    app.on_menu(MenuItem::tune, grain);
    EXPECT_EQ(s.tune, "fastdecode,grain");
    EXPECT_EQ(s.dzinter, "6");
    app.on_menu(MenuItem::tune, fastdecode);
    EXPECT_EQ(s.tune, "grain");
    EXPECT_EQ(view.title, "quorbel - slow, grain");

    // A field changed by hand is simply that field, and counted.
    user(Ctl::ref, Event::changed, "7");
    EXPECT_EQ(s.ref, "7");
    EXPECT_EQ(view.title, "quorbel - slow, grain + 1 change");

    // A named configuration carries the preset; "Load Default" clears it.
    s.cfgname = "grainy";
    press(Ctl::save_config);
    press(Ctl::load_default);
    EXPECT_EQ(s.preset, "");
    EXPECT_EQ(view.title, "quorbel");
    s.cfgname = "grainy";
    press(Ctl::load_config);
    EXPECT_EQ(s.preset, "slow");
    EXPECT_EQ(s.ref, "7");
    EXPECT_EQ(view.title, "quorbel - slow, grain + 1 change");

    // No tune, then no preset: the fields stay as they are. (With a tune
    // left, "none" is the tune on x264's defaults, "medium".)
    app.on_menu(MenuItem::tune, 0);
    EXPECT_EQ(view.title, "quorbel - slow + 1 change");
    app.on_menu(MenuItem::preset, 0);
    EXPECT_EQ(s.ref, "7");
    EXPECT_EQ(view.title, "quorbel");
}

TEST_F(FrontEndTest, APresetTheX264InUseDoesNotKnowIsToldAndChangesNothing) {
    tools.programs["x264.exe"] = "x264 0.164.3095 baee400\n";
    tools.fullhelps["x264.exe"] = "      --preset <string>       Use a preset\n"
                                  "                                  - medium:\n"
                                  "      --tune <string>         Tune the settings\n";
    app.start();
    const std::string ref = s.ref;
    app.on_menu(MenuItem::preset, slow);
    EXPECT_EQ(dialogs.asked.back(), "message|Preset|slow is not one of medium.");
    EXPECT_EQ(s.preset, "");
    EXPECT_EQ(s.ref, ref);
}
