// The real window on wine, built in this process: its controls against the
// layout table, its start states, the rules by mode, and events made as a
// user makes them.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "front_end_fixture.h"
#include "frontend/ui/layout.h"
#include "frontend/ui/resource_ids.h"
#include "frontend/ui/window.h"
#include "test_support.h"

using namespace ui;

namespace {

// The window hands out its handles as void pointers; this turns one back into an HWND for the
// Win32 calls.
HWND hwnd(void* h) {
    return static_cast<HWND>(h);
}

// GetWindowTextA stops at 511 characters and always ends the text with a NUL, so a longer text
// comes back cut short; a failed call leaves the zeroed buffer and gives "".
std::string text_of(HWND h) {
    char buf[512] = {};
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
}

// Sixty-four bytes hold every name expected_class compares with; the longest, "msctls_progress32",
// has 17 characters.
std::string class_name(HWND h) {
    char buf[64] = {};
    GetClassNameA(h, buf, sizeof buf);
    return buf;
}

// Reads only the control's own WS_VISIBLE bit, unlike IsWindowVisible, which also needs every
// parent to be visible; a control on a tab page that is not selected still counts as shown when
// its own bit is set.
bool visible_flag(HWND h) {
    return (GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Three kinds share the "Button" class because check boxes and group frames are styles of a
// button. The empty string after the switch is reached only for a value outside the enum, and it
// matches no real class name.
const char* expected_class(Kind kind) {
    switch (kind) {
    case Kind::button:
    case Kind::check_box:
    case Kind::group_frame: return "Button";
    case Kind::caption:
    case Kind::image: return "Static";
    case Kind::text_field: return "Edit";
    case Kind::choice_list:
    case Kind::editable_choice_list: return "ComboBox";
    case Kind::slider: return "msctls_trackbar32";
    case Kind::list_box: return "ListBox";
    case Kind::tab_panel: return "SysTabControl32";
    case Kind::progress_bar: return "msctls_progress32";
    }
    return "";
}

// The logo as quorbel.exe carries it, loaded from the program's resources.
struct Logo {
    // Loading as a data file maps the program's resources without running it. Fields are
    // initialised in declaration order, so module is set before bitmap reads it; if the load
    // fails, bitmap stays null.
    HMODULE module = LoadLibraryExA(QUORBEL_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // A width and height of zero keep the bitmap's own size, and LR_DEFAULTCOLOR keeps its colours
    // instead of turning it monochrome.
    HANDLE bitmap = module ? LoadImageA(module, MAKEINTRESOURCEA(QUORBEL_LOGO_BITMAP), IMAGE_BITMAP,
                                        0, 0, LR_DEFAULTCOLOR)
                           : nullptr;
    // Frees in the reverse order of creation: the bitmap first, then the module it came from.
    ~Logo() {
        if (bitmap) DeleteObject(bitmap);
        if (module) FreeLibrary(module);
    }
};

// Members are built in declaration order, so the folder, logo, tools and dialogs all exist before
// `window` takes dir.path() and &dialogs, and they are destroyed after it. The window's controls
// exist only once create() has run.
class WindowTest : public ::testing::Test {
  protected:
    test::TempFolder dir;
    Logo logo;
    // An x264.exe of the classic era and AviSynth: no start-up question.
    test::FakeTools tools = test::FrontEndTest::classic_era_tools();
    // Questions are answered here: the test opens no message box of its own.
    test::ScriptedDialogs dialogs;
    Window window{{platform::native_os(), platform::native_media_probe(),
                   platform::native_processes(), tools},
                  dir.path(),
                  &dialogs};

    // Finds the child control with this id through the window.
    HWND at(Ctl id) { return hwnd(window.control(id)); }
    // Creates the window before starting the front end; tests that need a settings file write it
    // before calling this.
    void start() {
        window.create(logo.bitmap);
        window.front_end().start();
    }
    // A user's choice in a list: the list selects the item and tells its page.
    void choose(Ctl id, int index) {
        // CB_SETCURSEL alone sends no notification, so the CBN_SELCHANGE that a user's pick would
        // produce is sent to the list's parent page, carrying the control's id and handle.
        SendMessageA(at(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageA(GetParent(at(id)), WM_COMMAND, MAKEWPARAM(static_cast<int>(id), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(at(id)));
    }
    // WM_SETTEXT on a single-line edit control makes it send EN_CHANGE to its parent, so the rules
    // for typed text run without any keystrokes.
    void type(Ctl id, const char* text) {
        SendMessageA(at(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    // BM_CLICK acts as a mouse click: a check box toggles its tick and the parent receives
    // BN_CLICKED.
    void click(Ctl id) { SendMessageA(at(id), BM_CLICK, 0, 0); }
    bool checked(Ctl id) { return SendMessageA(at(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool enabled(Ctl id) { return IsWindowEnabled(at(id)) != 0; }
    // Meaningful for controls on pages that are not selected, since it reads the control's own
    // bit.
    bool shown(Ctl id) { return visible_flag(at(id)); }
    std::string text(Ctl id) { return text_of(at(id)); }
};

} // namespace

TEST_F(WindowTest, EveryControlOfTheTableOnItsPageWithItsClassTextFontAndStyle) {
    window.create(logo.bitmap);
    HWND main = hwnd(window.handle());
    EXPECT_EQ(text_of(main), "quorbel");
    RECT client, outer;
    GetClientRect(main, &client);
    GetWindowRect(main, &outer);
    // The client area, not the outer frame, has the table's size; the frame adds to it.
    EXPECT_EQ(client.right, 308);
    EXPECT_EQ(client.bottom, 359);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    // A fixed-size window: a system menu and a minimise box, but no maximise box and no sizing
    // frame.
    LONG style = GetWindowLongA(main, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(IsWindowVisible(main));

    HWND tabs = at(Ctl::tabs);
    // ASSERT, so the loop below never reads tabs that are not there.
    ASSERT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 5);
    for (int i = 0; i < 5; ++i) {
        char buf[64] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof buf;
        SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(buf, tab_names[i]);
        // At creation only page 0 is visible.
        EXPECT_EQ(IsWindowVisible(hwnd(window.page(static_cast<Page>(i)))), i == 0) << i;
    }

    // A stock object is one shared handle, so comparing handles shows the control was given
    // exactly this font.
    HGDIOBJ dialog_font = GetStockObject(DEFAULT_GUI_FONT);
    for (const ControlSpec& c : layout()) {
        SCOPED_TRACE(static_cast<int>(c.id));
        HWND h = at(c.id);
        ASSERT_TRUE(h);
        Page page = page_of(c.id);
        // Controls of Page::none belong directly to the main window; all others to their page.
        HWND parent = page == Page::none ? main : hwnd(window.page(page));
        EXPECT_EQ(GetParent(h), parent);
        EXPECT_EQ(GetDlgCtrlID(h), static_cast<int>(c.id));
        EXPECT_STRCASEEQ(class_name(h).c_str(), expected_class(c.kind));

        RECT r;
        GetWindowRect(h, &r);
        // Passing the RECT as two POINTs converts both corners from screen coordinates into the
        // parent's client coordinates, where the table's positions are given.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right - r.left, c.rect.width);
        bool list = c.kind == Kind::choice_list || c.kind == Kind::editable_choice_list;
        if (list) {
            // The list's height: the closed box and the opened list make up
            // the table's height, less the few pixels of the list's frame.
            RECT dropped;
            SendMessageA(h, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
            EXPECT_NEAR(dropped.bottom - dropped.top + (r.bottom - r.top), c.rect.height, 3);
            // The low two bits of a combo box style hold its type: CBS_DROPDOWN is 2 and
            // CBS_DROPDOWNLIST 3. CBS_DROPDOWNLIST contains the bit of CBS_DROPDOWN, so only a
            // masked compare tells the two apart.
            DWORD type = GetWindowLongA(h, GWL_STYLE) & 3;
            EXPECT_EQ(type,
                      c.kind == Kind::choice_list ? DWORD(CBS_DROPDOWNLIST) : DWORD(CBS_DROPDOWN));
        } else {
            EXPECT_EQ(r.bottom - r.top, c.rect.height);
        }
        // The window text is the label only for the other kinds; images, tab panels, both kinds of
        // list and list boxes are skipped.
        if (c.kind != Kind::image && c.kind != Kind::tab_panel && !list &&
            c.kind != Kind::list_box) {
            EXPECT_EQ(text_of(h), initial_text(c));
        }

        // WM_GETFONT gives null for a control left on the system font, so a match here means the
        // window set the font explicitly.
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(h, WM_GETFONT, 0, 0));
        if (c.kind == Kind::image || c.kind == Kind::slider) {
            // No text, and no font kept.
        } else if (c.font == Font::dialog_default) {
            EXPECT_EQ(font, dialog_font);
        } else {
            LOGFONTA lf = {};
            ASSERT_TRUE(GetObjectA(font, sizeof lf, &lf));
            EXPECT_STREQ(lf.lfFaceName, "Tahoma");
            HDC dc = GetDC(nullptr);
            // A negative lfHeight is the character height; eight points at the screen's dots per
            // inch, e.g. MulDiv(8, 96, 72) = 11 at 96 dpi, so -11.
            EXPECT_EQ(lf.lfHeight, -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72));
            ReleaseDC(nullptr, dc);
        }
        if (c.kind == Kind::text_field) {
            // ES_NUMBER is set exactly when the table's entry flags include digits_only.
            EXPECT_EQ((GetWindowLongA(h, GWL_STYLE) & ES_NUMBER) != 0,
                      (c.entry & digits_only) != 0);
            // A three-character field is limited to 3; every other field must allow more than
            // that.
            LRESULT limit = SendMessageA(h, EM_GETLIMITTEXT, 0, 0);
            if (c.entry & three_characters) {
                EXPECT_EQ(limit, 3);
            } else {
                EXPECT_GT(limit, 3);
            }
        }
        if (c.kind == Kind::slider) {
            auto [low, high] = slider_range(c);
            EXPECT_EQ(SendMessageA(h, TBM_GETRANGEMIN, 0, 0), low);
            EXPECT_EQ(SendMessageA(h, TBM_GETRANGEMAX, 0, 0), high);
        }
    }

    // The logo: the program's 200 × 59 bitmap of 8 bits per pixel, shown unscaled.
    HRSRC res =
        FindResourceA(logo.module, MAKEINTRESOURCEA(QUORBEL_LOGO_BITMAP), MAKEINTRESOURCEA(2));
    // Type 2 in the lookup above is RT_BITMAP; a missing resource stops the test before
    // SizeofResource reads it.
    ASSERT_TRUE(res);
    EXPECT_EQ(SizeofResource(logo.module, res),
              12366u - 14u); // resources hold it without the file header
    // STM_GETIMAGE gives back the bitmap the static control holds; its size matching the
    // resource's shows it was not scaled.
    HANDLE shown_image =
        reinterpret_cast<HANDLE>(SendMessageA(at(Ctl::logo), STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bm = {};
    ASSERT_TRUE(GetObjectA(shown_image, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 200);
    EXPECT_EQ(bm.bmHeight, 59);
}

TEST_F(WindowTest, AFreshStartShowsTheDefaultsAndCancelSavesIntoTheProgramFolder) {
    start();
    for (const ControlSpec& c : layout()) {
        // Each choice list except avsinc must hold exactly its table's fixed items.
        if (c.kind == Kind::choice_list && c.id != Ctl::avsinc) {
            EXPECT_EQ(static_cast<size_t>(SendMessageA(at(c.id), CB_GETCOUNT, 0, 0)),
                      fixed_items(c).size());
        }
    }
    EXPECT_EQ(SendMessageA(at(Ctl::mode), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(text(Ctl::mode), "Single Pass - Quantizer");
    EXPECT_EQ(text(Ctl::value), "26");
    EXPECT_EQ(text(Ctl::dm), "Temporal");
    EXPECT_EQ(text(Ctl::tre), "0");
    EXPECT_EQ(text(Ctl::cqm), "flat");
    EXPECT_EQ(text(Ctl::fa), "0");
    // The bias slider starts at position 100.
    EXPECT_EQ(SendMessageA(at(Ctl::biasbar), TBM_GETPOS, 0, 0), 100);
    EXPECT_TRUE(checked(Ctl::dctd));
    EXPECT_TRUE(checked(Ctl::cme));
    EXPECT_FALSE(enabled(Ctl::upstat));
    EXPECT_FALSE(enabled(Ctl::aub));
    EXPECT_FALSE(shown(Ctl::size_box));
    EXPECT_FALSE(shown(Ctl::auto1pcrf));
    EXPECT_FALSE(shown(Ctl::minsize));
    EXPECT_TRUE(shown(Ctl::logo));

    // Posted rather than sent, so the click waits in the queue and is handled inside
    // window.run()'s message loop; a sent click would run before the loop exists.
    PostMessageA(at(Ctl::cancel), BM_CLICK, 0, 0);
    window.run(); // returns once "Cancel" has ended the loop
    EXPECT_FALSE(IsWindow(hwnd(window.handle())));
    EXPECT_TRUE(window.front_end().shut_down());
    // Cancel still writes the settings, as "key = value" lines ended by "\r\n".
    std::string saved = test::read(dir.file("quorbel.ini"));
    EXPECT_NE(saved.find("mode = 1\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("value = 26\r\n"), std::string::npos) << saved;
}

TEST_F(WindowTest, ModeRulesForEveryModeWithAndWithoutSize) {
    start();
    // One row per mode: the value field's caption and hint, whether the size box is shown, whether
    // the rate fields, bv and the stats controls are enabled, and whether the CRF controls and the
    // size rows are shown.
    struct Row {
        const char *caption, *hint;
        bool size_box, rate_fields, bv, stats, crf, size_rows;
    };
    const Row bitrate = {"Average Bitrate", "Range 0~8000", true, true, true, false, false, false};
    const Row quantizer = {"Quantizer", "Range 0~51", false, true, false, true, false, false};
    Row by_mode[14];
    by_mode[0] = bitrate;
    by_mode[1] = {"Quantizer", "Range 0~51", false, false, false, false, false, false};
    by_mode[2] = {"Quantizer", "Range 0~51", false, true, false, false, false, false};
    for (int m : {3, 4, 5, 6, 7})
        by_mode[m] = {bitrate.caption, bitrate.hint, true, true, true, true, false, false};
    for (int m : {8, 9, 12}) by_mode[m] = quantizer;
    for (int m : {10, 11})
        by_mode[m] = {bitrate.caption, bitrate.hint, true, true, true, true, true, false};
    by_mode[13] = {bitrate.caption, bitrate.hint, true, true, true, true, true, true};

    // Each mode is checked twice, with the size box unticked and ticked; mode 0, where the box is
    // shown, is chosen before its tick is set.
    for (int sizemode : {0, 1}) {
        choose(Ctl::mode, 0);
        if (checked(Ctl::size_box) != (sizemode == 1)) click(Ctl::size_box);
        for (int mode = 0; mode < 14; ++mode) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " sizemode " + std::to_string(sizemode));
            choose(Ctl::mode, mode);
            Row r = by_mode[mode];
            // The caption turns to "Size in MB" only when the box is ticked and this mode shows
            // it; mode 1 with sizemode 1 still reads "Quantizer".
            bool sized = sizemode == 1 && r.size_box;
            EXPECT_EQ(text(Ctl::value_caption), sized ? "Size in MB" : r.caption);
            EXPECT_EQ(text(Ctl::range_hint), sized ? "" : r.hint);
            EXPECT_EQ(shown(Ctl::size_box), r.size_box);
            EXPECT_EQ(checked(Ctl::size_box), sizemode == 1); // hidden, it keeps its tick
            for (Ctl c : {Ctl::vbr, Ctl::minqp, Ctl::maxqp, Ctl::qps, Ctl::vbs, Ctl::vmb, Ctl::vib})
                EXPECT_EQ(enabled(c), r.rate_fields) << static_cast<int>(c);
            EXPECT_EQ(enabled(Ctl::bv), r.bv);
            for (Ctl c : {Ctl::upstat, Ctl::statsname, Ctl::stats_button})
                EXPECT_EQ(enabled(c), r.stats);
            EXPECT_EQ(shown(Ctl::auto1pcrf), r.crf);
            EXPECT_EQ(shown(Ctl::crf_caption), r.crf);
            // The size rows take the logo's place; by the table only mode 13 shows them.
            EXPECT_EQ(shown(Ctl::logo), !r.size_rows);
            for (Ctl c : {Ctl::minsize, Ctl::maxsize, Ctl::minsize_caption, Ctl::maxsize_caption})
                EXPECT_EQ(shown(c), r.size_rows);
        }
    }
}

TEST_F(WindowTest, EventsAsAUserMakesThem) {
    start();
    // `value` is clamped by mode as it is typed.
    choose(Ctl::mode, 1);
    // Mode 1 takes 0 to 51, so 400 becomes 51.
    type(Ctl::value, "400");
    EXPECT_EQ(text(Ctl::value), "51");
    // In mode 8 the limit is 8000: 9000 is cut, 70 is kept, and the clamped text reaches the
    // settings too.
    choose(Ctl::mode, 8);
    type(Ctl::value, "9000");
    EXPECT_EQ(text(Ctl::value), "8000");
    EXPECT_EQ(window.front_end().settings().value, "8000");
    type(Ctl::value, "70");
    EXPECT_EQ(text(Ctl::value), "70");
    // Cut to 900.
    type(Ctl::kfb, "1000");
    EXPECT_EQ(text(Ctl::kfb), "900");
    // A ref of 2 enables mxref.
    type(Ctl::ref, "2");
    EXPECT_TRUE(enabled(Ctl::mxref));

    // B-frames: one greys "Use as references" and keeps its tick.
    window.select_page(2);
    // The tick is set first, to show that greying the box later keeps it.
    click(Ctl::bref);
    type(Ctl::mb, "1");
    EXPECT_FALSE(enabled(Ctl::bref));
    EXPECT_FALSE(enabled(Ctl::bwb));
    EXPECT_TRUE(checked(Ctl::bref));
    type(Ctl::mb, "0");
    EXPECT_FALSE(enabled(Ctl::dm));
    // Twenty is cut to 16, and leaving 1 frees "Use as references" again.
    type(Ctl::mb, "20");
    EXPECT_EQ(text(Ctl::mb), "16");
    EXPECT_TRUE(enabled(Ctl::bref));

    // The bias slider moves only when the field loses the focus.
    SetFocus(at(Ctl::bias));
    type(Ctl::bias, "50");
    EXPECT_EQ(SendMessageA(at(Ctl::biasbar), TBM_GETPOS, 0, 0), 100);
    SetFocus(at(Ctl::mb));
    EXPECT_EQ(SendMessageA(at(Ctl::biasbar), TBM_GETPOS, 0, 0), 150);
    // Sliders moved from the keyboard mirror into their texts.
    SendMessageA(at(Ctl::biasbar), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(text(Ctl::bias), "-100");
    window.select_page(3);
    // End moves the deb_a slider to its top; the settings keep the position, 12, while fa shows 6.
    SendMessageA(at(Ctl::deb_a), WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(text(Ctl::fa), "6");
    EXPECT_EQ(window.front_end().settings().deb_a, 12);

    // Check boxes and lists drive their rules.
    click(Ctl::cab);
    EXPECT_FALSE(enabled(Ctl::trellis_caption));
    EXPECT_TRUE(enabled(Ctl::tre));
    click(Ctl::aud);
    EXPECT_TRUE(enabled(Ctl::aub));
    // Index 6 of ae shows the unit "Quality", index 5 "Kbps".
    choose(Ctl::ae, 6);
    EXPECT_EQ(text(Ctl::aub_unit), "Quality");
    choose(Ctl::ae, 5);
    EXPECT_EQ(text(Ctl::aub_unit), "Kbps");
    // Index 2 of m greys cme; index 3 of ms enables range.
    choose(Ctl::m, 2);
    EXPECT_FALSE(enabled(Ctl::cme));
    choose(Ctl::ms, 3);
    EXPECT_TRUE(enabled(Ctl::range));
    window.select_page(0);
    // Unticking crelog greys the log name and its button and stores 0.
    click(Ctl::crelog);
    EXPECT_FALSE(enabled(Ctl::logname));
    EXPECT_FALSE(enabled(Ctl::log_button));
    EXPECT_EQ(window.front_end().settings().crelog, 0);
}

TEST_F(WindowTest, TheAqWarningEachTimeAqIsTicked) {
    start();
    window.select_page(1);
    // The first click ticks aq and enables aq1, the second unticks it and greys aq2, the third
    // ticks it again; only the two ticks ask.
    click(Ctl::aq);
    EXPECT_TRUE(enabled(Ctl::aq1));
    click(Ctl::aq);
    EXPECT_FALSE(enabled(Ctl::aq2));
    click(Ctl::aq);
    int boxes = 0;
    // Each question is recorded as "kind|title|text".
    for (const std::string& asked : dialogs.asked)
        boxes += asked == "message|Warning!|Only Quillfin's x264 support AQ parameter!";
    EXPECT_EQ(boxes, 2);
    // "#32770" is the class of a dialog box.
    EXPECT_FALSE(FindWindowA("#32770", "Warning!")); // no real box was opened
}

TEST_F(WindowTest, CustomMatrixAsksThroughTheDialogsOnAChoiceAndOnALoad) {
    // A saved "custom..." makes the start ask for a matrix file; with no file queued in dialogs
    // the list shows "flat".
    platform::native_os().write_file(dir.file("quorbel.ini"), "cqm = custom...\r\n");
    start();
    EXPECT_EQ(dialogs.asked.back(), "open|Select a matrix file||*.*|*.*");
    EXPECT_EQ(text(Ctl::cqm), "flat");
    dialogs.files = {std::string("C:\\mats\\my.cfg")};
    // Index 2 is "custom..."; the picked path is stored in quotes and shown as the list's text.
    choose(Ctl::cqm, 2); // "custom..."
    EXPECT_EQ(window.front_end().settings().cqm, "\"C:\\mats\\my.cfg\"");
    EXPECT_EQ(text(Ctl::cqm), "\"C:\\mats\\my.cfg\"");
    // Asked twice: once at the start, once on the choice.
    EXPECT_EQ(std::count(dialogs.asked.begin(), dialogs.asked.end(),
                         "open|Select a matrix file||*.*|*.*"),
              2);
}

TEST_F(WindowTest, OutOfRangeSettingsAtStartLeaveTheControlsAsTheirRulesDemand) {
    platform::native_os().write_file(dir.file("quorbel.ini"),
                                     "mode = 1\r\nvalue = 400\r\nmb = -5\r\nref = 20\r\n"
                                     "kfb = 5000\r\ndeb-a = 12\r\nbias = 50\r\ncrelog = 0\r\n"
                                     "minqp = 0\r\naq = 1\r\nae = 6\r\nvib = 1.5\r\n");
    start();
    // Every value is held to its rule at the start: 400 becomes 51 in mode 1, mb -5 becomes 0 and
    // greys the B-frame controls, ref 20 becomes 16, kfb 5000 becomes 900, minqp 0 becomes 1 and
    // vib 1.5 becomes 1.
    EXPECT_EQ(text(Ctl::value), "51");
    EXPECT_EQ(text(Ctl::mb), "0");
    for (Ctl c :
         {Ctl::a3, Ctl::dm, Ctl::biasbar, Ctl::bias, Ctl::bref, Ctl::bme, Ctl::ba, Ctl::bwb})
        EXPECT_FALSE(enabled(c)) << static_cast<int>(c);
    EXPECT_EQ(text(Ctl::ref), "16");
    EXPECT_TRUE(enabled(Ctl::mxref));
    EXPECT_EQ(text(Ctl::kfb), "900");
    EXPECT_EQ(text(Ctl::minqp), "1");
    EXPECT_EQ(text(Ctl::vib), "1");
    EXPECT_EQ(text(Ctl::fa), "6");
    EXPECT_EQ(text(Ctl::bias), "50");
    // A bias of 50 puts the slider at 150.
    EXPECT_EQ(SendMessageA(at(Ctl::biasbar), TBM_GETPOS, 0, 0), 150);
    EXPECT_FALSE(enabled(Ctl::logname));
    EXPECT_TRUE(enabled(Ctl::aq1)); // enabled without a warning on a load
    EXPECT_EQ(text(Ctl::aub_unit), "Quality");
    // vbr is greyed as mode 1's rules demand.
    EXPECT_FALSE(enabled(Ctl::vbr));
}

TEST_F(WindowTest, TheSystemMenuItemSwitchesTheX264LinesAndShowsTheLoadedChoice) {
    platform::native_os().write_file(dir.file("quorbel.ini"), "x264cli = current\r\n");
    start();
    HWND main = hwnd(window.handle());
    HMENU menu = GetSystemMenu(main, FALSE);
    UINT item = 0;
    // Counts the system menu items with this text and keeps the id of the last one found in
    // `item`.
    auto count_items = [&] {
        int n = 0;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (std::string(text) == "Lines for current x264") item = GetMenuItemID(menu, i), ++n;
        }
        return n;
    };
    EXPECT_EQ(count_items(), 1);
    // Activation must not add a second item to the menu.
    SendMessageA(main, WM_ACTIVATE, WA_ACTIVE, 0); // the focus comes back; the menu stays
    EXPECT_EQ(count_items(), 1);
    // An id of 0 means no item was found.
    ASSERT_NE(item, 0u);
    auto checked_item = [&] { return (GetMenuState(menu, item, MF_BYCOMMAND) & MF_CHECKED) != 0; };
    EXPECT_TRUE(checked_item());
    // Each WM_SYSCOMMAND with the item's id switches the dialect: first to classic and unticked,
    // then back to current and ticked.
    SendMessageA(main, WM_SYSCOMMAND, item, 0);
    EXPECT_FALSE(checked_item());
    EXPECT_EQ(window.front_end().settings().x264cli, "classic");
    SendMessageA(main, WM_SYSCOMMAND, item, 0);
    EXPECT_TRUE(checked_item());
    EXPECT_TRUE(window.front_end().shut_down());
    // The search begins with "\r\n" so that it matches the whole key, not the end of a longer one.
    EXPECT_NE(test::read(dir.file("quorbel.ini")).find("\r\nx264cli = current\r\n"),
              std::string::npos);
}

namespace {

// What the shell hands a window that files are dropped on: a DROPFILES
// record and the names, each ended by a NUL, the list by another.
HDROP dropped(const std::vector<std::string>& paths) {
    std::string names;
    // Each name is followed by a NUL.
    for (const std::string& p : paths) names += p + '\0';
    // A second NUL ends the list.
    names += '\0';
    // GHND gives movable, zeroed memory, so the point and fNC fields of DROPFILES stay zero.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the start of the record to the first name.
    drop->pFiles = sizeof(DROPFILES);
    // FALSE marks the names as narrow characters.
    drop->fWide = FALSE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    // The global memory handle itself serves as the HDROP.
    return static_cast<HDROP>(memory);
}

} // namespace

TEST_F(WindowTest, FilesDroppedOnTheWindowBecomeAPickOrJobs) {
    start();
    // WS_EX_ACCEPTFILES lets the shell deliver dropped files to the window.
    EXPECT_TRUE(GetWindowLongA(hwnd(window.handle()), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    window.front_end().on_menu(ui::MenuItem::direct_input); // x264 opens the inputs itself
    test::TempFolder clips;
    platform::Os& os = platform::native_os();
    for (const char* name : {"one.y4m", "two.y4m", "three.y4m"})
        ASSERT_TRUE(os.write_file(clips.file(name), ""));
    // A single dropped file becomes the input, and the output is named after it in the same folder
    // with ".mp4".
    SendMessageA(hwnd(window.handle()), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(dropped({clips.file("one.y4m")})), 0);
    EXPECT_EQ(text(Ctl::infile), clips.file("one.y4m"));
    EXPECT_EQ(text(Ctl::outfile), clips.path() + "one.mp4");
    // Several dropped files become one job each.
    SendMessageA(hwnd(window.handle()), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(dropped(
                     {clips.file("one.y4m"), clips.file("two.y4m"), clips.file("three.y4m")})),
                 0);
    window.select_page(4);
    // Three jobs of six lines each, shown on the "Job" page.
    EXPECT_EQ(SendMessageA(at(Ctl::job_list), LB_GETCOUNT, 0, 0), 3 * 6);
    // The first job's third line names its output.
    EXPECT_EQ(window.front_end().queue().lines()[2],
              "@echo Output:\"" + clips.path() + "one.mp4\"");
}
