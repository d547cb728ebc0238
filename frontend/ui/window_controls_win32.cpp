// The window's controls on Win32: each kind of the layout table as a window
// class and style, their states, and what they show of the settings.
#include "frontend/ui/window_controls.h"

#include <windows.h>

#include <commctrl.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdlib>

#include "frontend/commands/x264_presets.h"
#include "platform/com_ref_win32.h"

namespace ui {

namespace {

HWND hwnd_of(void* h) {
    return static_cast<HWND>(h);
}

// Asks the item's length first and makes the buffer one byte longer for the terminating null, then
// cuts it back to the length. An index with no item, CB_ERR included, gives an empty string.
std::string item_text(HWND combo, LRESULT index) {
    LRESULT n = SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
    if (n == CB_ERR) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

// The last item whose text equals `text` exactly, or CB_ERR.
LRESULT last_item(HWND combo, const std::string& text) {
    // Scans every item and keeps overwriting `found`, so among duplicates the last one wins: items
    // "a", "b", "a" with text "a" give 2.
    LRESULT found = CB_ERR, n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
        if (item_text(combo, i) == text) found = i;
    return found;
}

// The window class and styles of each kind of control.
struct KindClass {
    const char* window_class;
    DWORD style, ex_style;
};
// Maps a layout row to the class and styles it is created with. A kind the switch does not name
// falls through to a plain static control.
KindClass class_of(const ControlSpec& c) {
    const DWORD base = WS_CHILD | WS_VISIBLE, tab = WS_TABSTOP;
    switch (c.kind) {
    case Kind::button: return {WC_BUTTONA, base | tab | BS_PUSHBUTTON, 0};
    case Kind::check_box: return {WC_BUTTONA, base | tab | BS_AUTOCHECKBOX, 0};
    case Kind::group_frame: return {WC_BUTTONA, base | BS_GROUPBOX, 0};
    // A long caption is cut, not wrapped away.
    case Kind::caption: return {WC_STATICA, base | SS_LEFTNOWORDWRAP, 0};
    case Kind::image: return {WC_STATICA, base | SS_BITMAP, 0};
    case Kind::text_field:
        // Only rows whose entry flags include digits_only get ES_NUMBER, so the edit box refuses
        // keys other than digits.
        return {WC_EDITA, base | tab | ES_AUTOHSCROLL | ((c.entry & digits_only) ? ES_NUMBER : 0),
                WS_EX_CLIENTEDGE};
    case Kind::choice_list: return {WC_COMBOBOXA, base | tab | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case Kind::editable_choice_list:
        return {WC_COMBOBOXA, base | tab | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0};
    case Kind::slider: return {TRACKBAR_CLASSA, base | tab | TBS_HORZ | TBS_NOTICKS, 0};
    // The job list holds no copy of its lines: it knows how many there are
    // and draws those it shows from the job list itself, so a list of a
    // million lines shows at once.
    case Kind::list_box:
        return {WC_LISTBOXA,
                base | tab | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                    LBS_OWNERDRAWFIXED | LBS_NODATA,
                WS_EX_CLIENTEDGE};
    case Kind::tab_panel: return {WC_TABCONTROLA, base | tab | WS_CLIPSIBLINGS, 0};
    case Kind::progress_bar: return {PROGRESS_CLASSA, base, 0};
    }
    return {WC_STATICA, base, 0};
}

} // namespace

// Sizes the buffer from the reported length plus one for the null. It then trims to the count
// GetWindowTextA actually copied, so a shorter result leaves no trailing nulls.
std::string window_text(void* window) {
    HWND hwnd = hwnd_of(window);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Turns a notification code into an event. Sliders send WM_HSCROLL without a useful code, so each
// one counts as a change.
Event event_of(Kind kind, unsigned short code) {
    switch (kind) {
    case Kind::button:
    case Kind::check_box: return code == BN_CLICKED ? Event::changed : Event::none;
    case Kind::text_field:
        return code == EN_CHANGE      ? Event::changed
               : code == EN_KILLFOCUS ? Event::focus_lost
                                      : Event::none;
    case Kind::choice_list:
    case Kind::editable_choice_list:
        return code == CBN_SELCHANGE || code == CBN_EDITCHANGE ? Event::changed
               : code == CBN_KILLFOCUS                         ? Event::focus_lost
                                                               : Event::none;
    case Kind::list_box: return code == LBN_SELCHANGE ? Event::changed : Event::none;
    case Kind::slider: return Event::changed;
    default: return Event::none;
    }
}

void WindowControls::set_look(void* tahoma, void* dialog_font, void* logo) {
    tahoma_ = tahoma, dialog_font_ = dialog_font, logo_ = logo;
}

void* WindowControls::handle(Ctl id) const {
    auto it = handles_.find(id);
    return it == handles_.end() ? nullptr : it->second;
}

void WindowControls::create(const ControlSpec& c, void* parent) {
    KindClass kind = class_of(c);
    // The control id is passed as the child id, so WM_COMMAND's low word and GetDlgCtrlID map a
    // notification back to its Ctl.
    HWND h = CreateWindowExA(kind.ex_style, kind.window_class, initial_text(c).c_str(), kind.style,
                             c.rect.left, c.rect.top, c.rect.width, c.rect.height, hwnd_of(parent),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                             GetModuleHandleA(nullptr), nullptr);
    handles_[c.id] = h;
    // The fonts come from set_look, so it must be called before any control is created. FALSE
    // skips the redraw, which is not needed at creation.
    SendMessageA(h, WM_SETFONT,
                 reinterpret_cast<WPARAM>(c.font == Font::tahoma ? tahoma_ : dialog_font_), FALSE);
    if (c.kind == Kind::image)
        SendMessageA(h, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
    if (c.kind == Kind::slider) {
        auto [low, high] = slider_range(c);
        // MAKELPARAM packs both ends into 16-bit halves, so the range must fit in 16 bits.
        SendMessageA(h, TBM_SETRANGE, FALSE, MAKELPARAM(low, high));
    }
    if (c.kind == Kind::progress_bar) {
        // The bar runs from 0 to progress_steps, and the stored fraction is scaled into it. For
        // example, 0.25 puts the bar at a quarter of progress_steps, so a bar made late still
        // shows the current progress.
        SendMessageA(h, PBM_SETRANGE32, 0, progress_steps);
        SendMessageA(h, PBM_SETPOS, static_cast<WPARAM>(progress_ * progress_steps), 0);
    }
    if (c.kind == Kind::text_field && (c.entry & three_characters))
        SendMessageA(h, EM_LIMITTEXT, 3, 0);
    if (c.kind == Kind::list_box) {
        // A line as high as its font's, as the list box of strings has it.
        HDC dc = GetDC(h);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(h, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(h, dc);
        // An owner-drawn fixed list box does not measure its lines, so the height is taken from
        // the font the control was just given.
        SendMessageA(h, LB_SETITEMHEIGHT, 0, MAKELPARAM(tm.tmHeight, 0));
    }
}

void WindowControls::draw_job_line(const void* item) {
    const auto* d = static_cast<const DRAWITEMSTRUCT*>(item);
    // An itemID of -1 means the list is empty, so only a focus rectangle is drawn.
    if (d->itemID == static_cast<UINT>(-1)) {
        if (d->itemState & ODS_FOCUS) DrawFocusRect(d->hDC, &d->rcItem);
        return;
    }
    // Drawn as the list box draws its strings: one pixel in, the selected
    // line in the highlight colours, the focus around it.
    const bool chosen = d->itemState & ODS_SELECTED;
    SetBkColor(d->hDC, GetSysColor(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(d->hDC, GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string empty;
    // A line past the end of the job list, or a list not set yet, is drawn as an empty line.
    const std::string& line = jobs_ && d->itemID < jobs_->size() ? (*jobs_)[d->itemID] : empty;
    ExtTextOutA(d->hDC, d->rcItem.left + 1, d->rcItem.top, ETO_OPAQUE | ETO_CLIPPED, &d->rcItem,
                line.c_str(), static_cast<UINT>(line.size()), nullptr);
    // A job's state beside its first line, in brackets, greyed.
    const JobLabel* label = nullptr;
    if (labels_) {
        // The binary search needs labels_ sorted by line ascending; only an exact match on this
        // line gets a label.
        auto it = std::lower_bound(labels_->begin(), labels_->end(), static_cast<size_t>(d->itemID),
                                   [](const JobLabel& l, size_t at) { return l.line < at; });
        if (it != labels_->end() && it->line == d->itemID) label = &*it;
    }
    if (label) {
        SIZE size = {};
        GetTextExtentPoint32A(d->hDC, line.c_str(), static_cast<int>(line.size()), &size);
        const std::string text = "[" + label->text + "]";
        // A selected line keeps the highlight text colour so its label stays readable.
        if (!chosen) SetTextColor(d->hDC, GetSysColor(COLOR_GRAYTEXT));
        RECT r = d->rcItem;
        // The label starts after the one-pixel inset, the measured width of the line and an
        // 8-pixel gap. For example, with the item's left edge at 0 and a 120-pixel line, it starts
        // at 129.
        r.left += 1 + size.cx + 8;
        ExtTextOutA(d->hDC, r.left, r.top, ETO_CLIPPED, &r, text.c_str(),
                    static_cast<UINT>(text.size()), nullptr);
    }
    if (d->itemState & ODS_FOCUS) DrawFocusRect(d->hDC, &d->rcItem);
}

void WindowControls::make(Page page, void* parent) {
    // writing_ counts nested writes; while it is nonzero, Window::Impl::notify drops control
    // notifications, so restoring stored state reports no changes.
    ++writing_;
    // Every control of the page is created before any state is applied, since the handles must all
    // exist first.
    for (const ControlSpec& c : layout())
        if (page_of(c.id) == page) create(c, parent);
    for (const ControlSpec& c : layout()) {
        if (page_of(c.id) != page || page == Page::none) continue;
        HWND h = hwnd_of(handle(c.id));
        // Items go in before the text, so a choice list can select the stored value among them.
        if (items_.count(c.id)) set_items(c.id, items_[c.id]);
        apply_text(c.id);
        if (enabled_.count(c.id)) EnableWindow(h, enabled_[c.id]);
        if (shown_.count(c.id) && !shown_[c.id]) ShowWindow(h, SW_HIDE);
        if (captions_.count(c.id)) set_text(h, captions_[c.id]);
    }
    // Passing first as 0 resets the measured width, so it is measured again for the new list box.
    if (page == Page::job && jobs_) show_jobs(*jobs_, *labels_, 0, selected_);
    --writing_;
}

void WindowControls::set_text(void* h, const std::string& text) {
    // Writing the same text again would only raise a change notification and move the caret, so it
    // is skipped.
    if (window_text(hwnd_of(h)) == text) return;
    ++writing_;
    SetWindowTextA(hwnd_of(h), text.c_str());
    --writing_;
}

void WindowControls::take_chosen_item(Ctl id) {
    HWND h = hwnd_of(handle(id));
    // With no selection, CB_GETCURSEL gives CB_ERR and the edit box is cleared.
    set_text(h, item_text(h, SendMessageA(h, CB_GETCURSEL, 0, 0)));
}

void WindowControls::enable(Ctl c, bool on) {
    // The state is stored even while the control does not exist yet, and make applies it when the
    // page is built.
    enabled_[c] = on;
    if (void* h = handle(c)) EnableWindow(hwnd_of(h), on);
}

void WindowControls::show(Ctl c, bool on) {
    shown_[c] = on;
    if (void* h = handle(c)) ShowWindow(hwnd_of(h), on ? SW_SHOW : SW_HIDE);
}

void WindowControls::set_caption(Ctl c, const std::string& text) {
    captions_[c] = text;
    if (void* h = handle(c)) set_text(h, text);
}

void WindowControls::set_items(Ctl c, const std::vector<std::string>& list) {
    // The list is kept before the handle check, so a page made later still gets its items.
    items_[c] = list;
    HWND h = hwnd_of(handle(c));
    if (!h) return;
    ++writing_;
    SendMessageA(h, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : list)
        SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    --writing_;
}

std::string WindowControls::control_value(Ctl c) {
    const ControlSpec& row = control_spec(c);
    HWND h = hwnd_of(handle(c));
    switch (row.kind) {
    // Gives the selected index as text, which is "-1" when nothing is selected.
    case Kind::list_box: return std::to_string(SendMessageA(h, LB_GETCURSEL, 0, 0));
    // Gives "1" or "0", the same strings apply_text reads back.
    case Kind::check_box: return SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
    case Kind::slider: return std::to_string(SendMessageA(h, TBM_GETPOS, 0, 0));
    case Kind::choice_list: {
        LRESULT i = SendMessageA(h, CB_GETCURSEL, 0, 0);
        // A field bound by index stores the position, and any other stores the item's text. Used
        // by position, CB_ERR becomes "-1".
        if (bound_field(row)->kind == settings::Kind::index) return std::to_string(i);
        return i == CB_ERR ? std::string() : item_text(h, i);
    }
    default: return window_text(h);
    }
}

void WindowControls::show_field(const settings::FieldSpec& f, const std::string& text) {
    std::optional<Ctl> shown_by = control_of(f);
    if (!shown_by) { // a toolchain field: the check marks of the system menu
        // A field with no control of its own updates a system-menu mark instead. Every mark is
        // reset on each call, so the latest value of each field wins.
        if (f.key == std::string("x264cli")) current_lines_ = text == "current";
        if (f.key == std::string("x264input")) direct_input_ = text == "direct";
        if (f.key == std::string("jobsatonce")) jobs_at_once_ = std::atoi(text.c_str());
        if (f.key == std::string("preset")) preset_ = text;
        if (f.key == std::string("tune")) tune_ = text;
        HMENU menu = GetSystemMenu(hwnd_of(window_), FALSE);
        auto mark = [](bool on) { return MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED); };
        CheckMenuItem(menu, current_lines_item, mark(current_lines_));
        CheckMenuItem(menu, direct_input_item, mark(direct_input_));
        // The submenu's items beyond the processors are not there.
        for (int n = 1; n <= most_jobs_at_once; ++n)
            CheckMenuItem(menu, jobs_at_once_item(n), mark(n == jobs_at_once_));
        const commands::PresetDefinitions& names = commands::builtin_presets();
        // Item 0 is "none", checked when no preset is set. Items from 1 on follow the order of
        // builtin_presets.
        CheckMenuItem(menu, preset_item(0), mark(preset_.empty()));
        for (size_t i = 0; i < names.presets.size(); ++i)
            CheckMenuItem(menu, preset_item(static_cast<int>(i) + 1),
                          mark(names.presets[i].first == preset_));
        CheckMenuItem(menu, tune_item(0), mark(tune_.empty()));
        // The tune setting can name several tunes, and each named one is checked.
        const std::vector<std::string> tunes = commands::split_tunes(tune_);
        for (size_t i = 0; i < names.tunes.size(); ++i)
            CheckMenuItem(
                menu, tune_item(static_cast<int>(i) + 1),
                mark(std::find(tunes.begin(), tunes.end(), names.tunes[i].first) != tunes.end()));
        return;
    }
    // The value is kept so apply_text can show it again when the control is made or rewritten.
    texts_[*shown_by] = text;
    apply_text(*shown_by);
}

void WindowControls::reshow(Ctl id) {
    apply_text(id);
}

void WindowControls::apply_text(Ctl id) {
    HWND h = hwnd_of(handle(id));
    auto it = texts_.find(id);
    if (!h || it == texts_.end()) return; // its page shows the field when it is made
    const std::string& value = it->second;
    const ControlSpec& row = control_spec(id);
    ++writing_;
    switch (row.kind) {
    case Kind::check_box:
        SendMessageA(h, BM_SETCHECK, value == "1" ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case Kind::slider: SendMessageA(h, TBM_SETPOS, TRUE, std::atoi(value.c_str())); break;
    case Kind::choice_list:
        if (bound_field(row)->kind == settings::Kind::index)
            SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(std::atoi(value.c_str())), 0);
        else
            SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(last_item(h, value)), 0);
        break;
    case Kind::editable_choice_list: {
        // The item of that text when there is one, else the text itself.
        LRESULT i = last_item(h, value);
        SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        // With no matching item, the edit box shows the value as typed.
        if (i == CB_ERR) set_text(h, value);
        break;
    }
    default: set_text(h, value);
    }
    --writing_;
}

void WindowControls::show_jobs(const commands::JobList& jobs, const std::vector<JobLabel>& labels,
                               size_t first, int selected) {
    // Only pointers are kept: the job list and labels must outlive any drawing of the list, since
    // draw_job_line reads them.
    jobs_ = &jobs;
    labels_ = &labels;
    selected_ = selected;
    HWND list = hwnd_of(handle(Ctl::job_list));
    if (!list) return; // the page shows them when it is made
    ++writing_;
    // Redraw stays off while the count and scroll position change, so the list does not flicker.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    // Setting the count can move the scroll position, so the top line is read here and restored
    // afterwards.
    LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    SendMessageA(list, LB_SETCOUNT, static_cast<WPARAM>(jobs.size()), 0);
    // The list scrolls sideways to its longest line: the lines from `first`
    // on whose length comes near the longest are measured.
    if (first == 0) jobs_width_ = 0;
    size_t longest = 0;
    for (size_t i = first; i < jobs.size(); ++i) longest = std::max(longest, jobs[i].size());
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    int measured = 0;
    for (size_t i = first; i < jobs.size() && measured < 256; ++i) {
        // Lines shorter than three quarters of the longest are skipped. With a longest of 80
        // characters, a 59-character line is skipped (236 < 240) and a 60-character one is
        // measured. At most 256 lines are measured per call.
        if (jobs[i].size() * 4 < longest * 3) continue;
        SIZE size = {};
        GetTextExtentPoint32A(dc, jobs[i].c_str(), static_cast<int>(jobs[i].size()), &size);
        if (size.cx > jobs_width_) jobs_width_ = size.cx;
        ++measured;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // The extra 8 pixels leave room past the widest line, and the text starts one pixel in.
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(jobs_width_ + 8), 0);
    SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    --writing_;
}

void WindowControls::start_timer(Timer timer, int ms) {
    // Script watching always reuses watch_timer, so starting it again replaces the pending one.
    // Every other timer gets a fresh id, and WM_TIMER kills each timer when it fires, so all of
    // them fire once.
    UINT_PTR id = timer == Timer::watch_scripts ? watch_timer : ++last_timer_;
    SetTimer(hwnd_of(window_), id, static_cast<UINT>(ms), nullptr);
}

void WindowControls::set_title(const std::string& text) {
    SetWindowTextA(hwnd_of(window_), text.c_str());
}

void WindowControls::set_progress(std::optional<double> fraction) {
    // With no fraction, the bar in the window goes back to 0.
    progress_ = fraction.value_or(0);
    if (HWND bar = hwnd_of(handle(Ctl::progress)))
        SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(progress_ * progress_steps), 0);
    // The taskbar's list, made when first needed; where the system has none
    // (before Windows 7), nothing is shown.
    if (!taskbar_tried_) {
        taskbar_tried_ = true;
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        platform::ComRef<ITaskbarList3> list;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ITaskbarList3, list.put_void())) &&
            SUCCEEDED(list->HrInit()))
            taskbar_ = list.release(); // kept for the window's life
    }
    auto* list = static_cast<ITaskbarList3*>(taskbar_);
    if (!list) return;
    HWND w = hwnd_of(window_);
    if (!fraction) {
        // No fraction removes the progress from the taskbar button entirely.
        list->SetProgressState(w, TBPF_NOPROGRESS);
        return;
    }
    list->SetProgressState(w, TBPF_NORMAL);
    // The fraction is scaled to thousandths, so 0.456 shows as 456 of 1000.
    list->SetProgressValue(w, static_cast<ULONGLONG>(*fraction * 1000), 1000);
}

} // namespace ui
