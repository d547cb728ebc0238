// Win32 implementation of the platform services (ANSI entry points). Each
// failing call keeps its error code for last_error().
#include "platform/os.h"

#include <windows.h>

#include <algorithm>

namespace platform {
namespace {

// FILETIME counts 100-ns steps since 1601; 11644473600 seconds lie before 1970.
int64_t unix_seconds(FILETIME ft) {
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    // Integer division drops the fraction of a second. The FILETIME value for 1970,
    // 116444736000000000, gives 11644473600 − 11644473600 = 0.
    return static_cast<int64_t>(t.QuadPart / 10000000ULL) - 11644473600LL;
}

std::wstring wide(std::string_view text, UINT code_page, DWORD flags) {
    int n = static_cast<int>(text.size());
    // The length is passed explicitly, so no terminating null is counted or converted. Empty or
    // invalid input gives length 0 and an empty result.
    int length = MultiByteToWideChar(code_page, flags, text.data(), n, nullptr, 0);
    if (length <= 0) return {};
    std::wstring w(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(code_page, flags, text.data(), n, w.data(), length);
    return w;
}

// Wide text in a code page. Strict: nothing when a character has no place
// there (no best fit); otherwise such characters take the code page's
// default character. Nothing when the conversion fails.
std::optional<std::string> narrow(const std::wstring& w, UINT code_page, bool strict = false) {
    // Empty text converts to empty text and not to failure. That lets callers tell an empty string
    // apart from nothing.
    if (w.empty()) return std::string();
    const int n = static_cast<int>(w.size());
    const DWORD flags = strict ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL lost = FALSE;
    // The lost flag is asked for only in strict mode. WideCharToMultiByte refuses a non-null flag
    // pointer for CP_UTF8, which is why UTF-8 output always goes through the non-strict path.
    BOOL* lost_at = strict ? &lost : nullptr;
    int length = WideCharToMultiByte(code_page, flags, w.data(), n, nullptr, 0, nullptr, lost_at);
    if (length <= 0 || lost) return std::nullopt;
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(code_page, flags, w.data(), n, text.data(), length, nullptr, lost_at);
    if (lost) return std::nullopt;
    return text;
}

class Win32Os final : public Os {
  public:
    std::string program_folder() override {
        // The path whole, however long: the buffer grows until it fits.
        std::string path(MAX_PATH, '\0');
        for (;;) {
            // A path that does not fit comes back cut to the buffer's size, so a result smaller
            // than the buffer proves the whole path fit. Otherwise the buffer doubles and the call
            // is repeated.
            DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (n < path.size()) {
                path.resize(n);
                break;
            }
            path.resize(path.size() * 2);
        }
        return path.substr(0, path.find_last_of("\\/") + 1);
    }

    bool create_folder(const std::string& path) override {
        return CreateDirectoryA(path.c_str(), nullptr) != 0 || fail();
    }

    std::vector<std::string> list_folder(const std::string& pattern) override {
        std::vector<std::string> names;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return names;
        // Names come in the order the file system gives them. "." and ".." are folders and are
        // dropped with the rest.
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        return names;
    }

    std::optional<std::string> read_file(const std::string& path) override {
        // Others may hold the file open for reading or writing while it is read.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            fail();
            return std::nullopt;
        }
        std::string data;
        LARGE_INTEGER size;
        if (GetFileSizeEx(h, &size) && size.QuadPart > 0)
            data.reserve(static_cast<size_t>(size.QuadPart));
        char buf[65536];
        DWORD got = 0;
        bool ok = true;
        while ((ok = ReadFile(h, buf, sizeof buf, &got, nullptr)) && got > 0) data.append(buf, got);
        if (!ok) fail();
        CloseHandle(h);
        if (!ok) return std::nullopt;
        return data;
    }

    std::optional<std::string> read_part(const std::string& path, int64_t offset,
                                         size_t size) override {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            fail();
            return std::nullopt;
        }
        std::string data(size, '\0');
        LARGE_INTEGER at;
        at.QuadPart = offset;
        DWORD got = 0;
        // A single ReadFile reads the part. Reading past the end succeeds with fewer bytes, and
        // the result is cut to what arrived.
        bool ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) &&
                  ReadFile(h, data.data(), static_cast<DWORD>(size), &got, nullptr);
        if (!ok) fail();
        CloseHandle(h);
        if (!ok) return std::nullopt;
        data.resize(got);
        return data;
    }

    bool rename_new(const std::string& from, const std::string& to) override {
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the target name exists.
        // Write-through makes the call return only after the move is flushed.
        return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0 || fail();
    }

    bool delete_file(const std::string& path) override {
        return DeleteFileA(path.c_str()) != 0 || fail();
    }

    bool file_exists(const std::string& path) override {
        // Also true for a folder, whose attributes can be read as well.
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::optional<FileInfo> file_info(const std::string& path) override {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return std::nullopt;
        // The high and low 32-bit halves are joined into one 64-bit size.
        int64_t size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        return FileInfo{size, unix_seconds(data.ftLastWriteTime)};
    }

    int64_t now() override {
        FILETIME ft;
        GetSystemTimeAsFileTime(&ft);
        return unix_seconds(ft);
    }

    std::string utf8_to_ansi(std::string_view utf8) override {
        // Characters missing from the ANSI code page become its default character. Failed
        // conversion gives "".
        return narrow(wide(utf8, CP_UTF8, 0), CP_ACP).value_or("");
    }

    std::string ansi_to_utf8(std::string_view ansi) override {
        // If the conversion fails, the text is returned unchanged.
        return narrow(wide(ansi, CP_ACP, 0), CP_UTF8).value_or(std::string(ansi));
    }

    std::vector<uint32_t> ansi_lacks(std::string_view utf8) override {
        std::vector<uint32_t> lacking;
        std::wstring w = wide(utf8, CP_UTF8, 0);
        for (size_t i = 0; i < w.size(); ++i) {
            // Each character is converted alone, and a surrogate pair counts as one character.
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            int units = IS_HIGH_SURROGATE(w[i]) && i + 1 < w.size() ? 2 : 1;
            BOOL lost = FALSE;
            char buf[8];
            int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data() + i, units, buf,
                                        sizeof buf, nullptr, &lost);
            uint32_t c = units == 2 ? 0x10000 + ((w[i] - 0xD800) << 10) + (w[i + 1] - 0xDC00)
                                    : static_cast<uint32_t>(w[i]);
            // A character is recorded once, at its first place, which keeps the order of the text.
            if ((n <= 0 || lost) && std::find(lacking.begin(), lacking.end(), c) == lacking.end())
                lacking.push_back(c);
            i += static_cast<size_t>(units - 1);
        }
        return lacking;
    }

    std::optional<std::string> ansi_to_console(std::string_view ansi) override {
        bool plain = true;
        // Any byte at or above 0x80 forces a real conversion. Empty text counts as plain.
        for (char c : ansi) plain = plain && static_cast<unsigned char>(c) < 0x80;
        if (plain) return std::string(ansi); // ASCII is the same in both
        // MB_ERR_INVALID_CHARS makes bytes invalid in the ANSI code page fail the whole
        // conversion. The empty result then gives nothing.
        std::wstring w = wide(ansi, CP_ACP, MB_ERR_INVALID_CHARS);
        if (w.empty()) return std::nullopt;
        return narrow(w, CP_OEMCP, /*strict=*/true);
    }

    std::string case_key(std::string_view name) override {
        // The upper-case table that CompareStringOrdinal ignores case by; the
        // key is the folded name in UTF-8, so no two names share it by accident.
        std::wstring w = wide(name, CP_ACP, 0);
        // Empty text, or text that cannot be converted, is used as its own key.
        if (w.empty()) return std::string(name);
        CharUpperBuffW(w.data(), static_cast<DWORD>(w.size()));
        return narrow(w, CP_UTF8).value_or("");
    }

    std::string final_path(std::string_view name) override {
        std::wstring w = wide(name, CP_ACP, 0);
        if (w.empty()) return std::string(name);
        // "\\?\\C:\\x" and "\\?\\UNC\\server\\x" name what "C:\\x" and
        // "\\\\server\\x" name.
        if (w.rfind(L"\\\\?\\UNC\\", 0) == 0)
            w = L"\\" + w.substr(7);
        else if (w.rfind(L"\\\\?\\", 0) == 0)
            w = w.substr(4);
        // The first call gives the size including the terminating null. The second gives the
        // length without it, which the resize uses.
        DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
        if (n == 0) return std::string(name);
        std::wstring full(n, L'\0');
        n = GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
        full.resize(n);
        // Short names made long on the longest part that exists.
        std::wstring rest;
        // GetLongPathNameW fails for a path that does not exist, so trailing parts are cut off
        // until one does. "C:\PROGRA~1\new\f.txt" becomes the long name of "C:\PROGRA~1" plus
        // "\new\f.txt". The loop stops at the drive's root, where cut < 3.
        for (std::wstring part = full; !part.empty();) {
            DWORD m = GetLongPathNameW(part.c_str(), nullptr, 0);
            if (m > 0) {
                std::wstring long_name(m, L'\0');
                m = GetLongPathNameW(part.c_str(), long_name.data(), m);
                if (m > 0) {
                    long_name.resize(m);
                    full = long_name + rest;
                }
                break;
            }
            size_t cut = part.find_last_of(L'\\');
            if (cut == std::wstring::npos || cut < 3) break; // the drive's root
            rest = part.substr(cut) + rest;
            part.resize(cut);
        }
        // Characters missing from the ANSI code page become its default character. When the
        // conversion fails or gives nothing, the name is returned as given.
        std::optional<std::string> ansi = narrow(full, CP_ACP);
        return ansi && !ansi->empty() ? *ansi : std::string(name);
    }

    // MAX_PATH counts the terminating null, so one character fewer is usable.
    size_t longest_path() override { return MAX_PATH - 1; }

    bool process_exists(uint32_t pid) override {
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        // An access-denied error shows the process exists but this one may not open it.
        if (!process) return GetLastError() == ERROR_ACCESS_DENIED; // one of another user
        // A process handle becomes signaled when the process ends, so a wait of 0 that times out
        // means it still runs.
        bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
        CloseHandle(process);
        return running;
    }

    unsigned processors() override {
        DWORD_PTR mine = 0, system = 0;
        unsigned n = 0;
        if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &system))
            for (; mine; mine &= mine - 1) ++n;
        return n > 0 ? n : 1;
    }

    std::string last_error() override {
        char buf[512] = {};
        DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error_, 0, buf, sizeof buf, nullptr);
        std::string text(buf, n);
        // The system's message ends in a period and a line break, which are trimmed. An unknown
        // code gives "error N" instead.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                                 text.back() == '.'))
            text.pop_back();
        return text.empty() ? "error " + std::to_string(error_) : text;
    }

    std::optional<TempFile> create_temp(const std::string& target) override {
        // Beside the target, under a name of this process's own.
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string path = temp_name(target, GetCurrentProcessId(), ++temp_count_);
            // Share mode 0 opens the file exclusively. CREATE_NEW fails on a taken name, and only
            // that failure moves on to the next name.
            HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h != INVALID_HANDLE_VALUE) return TempFile{path, reinterpret_cast<intptr_t>(h)};
            DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
        }
        fail();
        return std::nullopt;
    }

    bool write_temp(TempFile& file, std::string_view bytes) override {
        HANDLE h = reinterpret_cast<HANDLE>(file.handle);
        while (!bytes.empty()) {
            // WriteFile takes a 32-bit count, so large texts go in 1 GiB blocks. A 3 GiB text
            // takes three calls.
            DWORD chunk =
                bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
            DWORD written = 0;
            if (!WriteFile(h, bytes.data(), chunk, &written, nullptr)) return fail();
            if (written == 0) { // nothing more fits
                error_ = ERROR_DISK_FULL;
                return false;
            }
            bytes.remove_prefix(written);
        }
        return true;
    }

    bool commit_temp(TempFile& file, const std::string& target, bool replace) override {
        HANDLE h = reinterpret_cast<HANDLE>(file.handle);
        // The flush comes before the close so that the data is on the disk before the rename. The
        // handle is set to -1 whatever the outcome, so discard_temp will not close it again.
        bool flushed = FlushFileBuffers(h) != 0 || fail();
        bool closed = CloseHandle(h) != 0 || fail();
        file.handle = -1;
        if (!flushed || !closed) return false;
        // Without replace, the move fails when the target exists, which is what write_new_file
        // relies on.
        DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
        return MoveFileExA(file.path.c_str(), target.c_str(), flags) != 0 || fail();
    }

    void discard_temp(TempFile& file) override {
        if (file.handle != -1) CloseHandle(reinterpret_cast<HANDLE>(file.handle));
        file.handle = -1;
        DeleteFileA(file.path.c_str());
    }

  private:
    // Keeps the error of the call that failed; always false.
    bool fail() {
        // GetLastError is read at once, before any other call can overwrite it.
        error_ = GetLastError();
        return false;
    }

    DWORD error_ = 0;
    // The count only grows during the life of the process, so each temporary name it asks for is
    // new.
    unsigned temp_count_ = 0;
};

} // namespace

// One object serves the whole process, so the last error and the temporary-file count are shared
// by every caller.
Os& native_os() {
    static Win32Os os;
    return os;
}

} // namespace platform
