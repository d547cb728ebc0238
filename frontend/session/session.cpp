/*
 * Prepares the program's folder at start and names what it holds. working_folders builds the five
 * working-folder paths, create_working_folders creates them through platform::Os, and start_up
 * then removes leftover temporary files, writes a default include script when there is none, and
 * reads the configuration and include lists. Both lists come from names_without_extension, which
 * cuts each listed file name at its last dot. ProgramFolder's path is joined to sub-names
 * directly, so it has to end with its separator. held_no_settings and settings_folder only compose
 * a message and a SettingsFolder from the folder's names.
 */
#include "frontend/session/session.h"

namespace session {

std::vector<std::string> ProgramFolder::working_folders() const {
    // These paths carry no trailing separator: a path of "C:\enc\" gives "C:\enc\avs" and so on,
    // in the order the folders are created.
    return {path + "avs", path + "stats", path + "configs", path + "log", path + "avsinc"};
}

void create_working_folders(platform::Os& os, const ProgramFolder& folder) {
    for (const std::string& sub : folder.working_folders()) os.create_folder(sub);
}

void remove_stale_temp_files(platform::Os& os, const ProgramFolder& folder) {
    // The empty entry sweeps the program folder itself, where the job list and settings files are
    // written; of the working folders only "avs", "configs" and "avsinc" are swept.
    for (const std::string& sub :
         {std::string(), std::string("avs\\"), std::string("configs\\"), std::string("avsinc\\")})
        os.remove_stale_temp_files(folder.path + sub);
}

const char* const default_include_script =
    "# The include script of the wrappers in \"avs\": each wrapper sets fs to the\r\n"
    "# picked source and mfn to the same path without its extension, then imports\r\n"
    "# this script, whose last line gives the clip that x264 and bepipe read.\r\n"
    "# DirectShowSource opens the source through the system's DirectShow filters,\r\n"
    "# video and audio. Edit it, or add scripts of your own beside it.\r\n"
    "DirectShowSource(fs)\r\n";

bool provide_default_include(platform::Os& os, const ProgramFolder& folder) {
    // Any ".avs" file in the include folder, whatever its name, stops the write, and the function
    // then reports false.
    if (!include_names(os, folder).empty()) return false;
    // The result is whether write_new_file wrote the script.
    return os.write_new_file(folder.include_folder() + "default.avs", default_include_script);
}

namespace {

std::vector<std::string> names_without_extension(platform::Os& os, const std::string& pattern) {
    std::vector<std::string> names;
    for (const std::string& file : os.list_folder(pattern))
        names.push_back(file.substr(0, file.rfind('.')));
    return names;
}

} // namespace

std::vector<std::string> configuration_names(platform::Os& os, const ProgramFolder& folder) {
    return names_without_extension(os, folder.configuration_folder() + "*.ini");
}

std::vector<std::string> include_names(platform::Os& os, const ProgramFolder& folder) {
    return names_without_extension(os, folder.include_folder() + "*.avs");
}

SettingsFolder settings_folder(platform::Os& os, const ProgramFolder& folder,
                               std::vector<std::string> includes) {
    return {os, folder.defaults_file(), std::move(includes)};
}

std::string held_no_settings(const std::string& path, const std::string& kept) {
    return path + " held no settings (it was empty or damaged); it is kept as " + kept + ".";
}

StartUp start_up(platform::Os& os, const ProgramFolder& folder) {
    // The working folders are not created here, so they must already exist before this runs.
    remove_stale_temp_files(os, folder);
    provide_default_include(os, folder);
    // provide_default_include runs before include_names, so a freshly written "default.avs" is
    // already in the returned include list as "default".
    return {configuration_names(os, folder), include_names(os, folder)};
}

} // namespace session
