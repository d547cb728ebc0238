// A file's short (8.3) name is the file its long name is: one file however
// it is spelt (Os::file_key).
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "test_support.h"

TEST(Os, AShortNameIsTheFileItsLongNameIs) {
    test::TempFolder dir;
    platform::Os& os = platform::native_os();
    const std::string long_name = dir.file("A long file name.mkv");
    ASSERT_TRUE(os.write_file(long_name, "video"));
    char buffer[MAX_PATH] = {};
    DWORD n = GetShortPathNameA(long_name.c_str(), buffer, sizeof buffer);
    ASSERT_GT(n, 0u);
    const std::string short_name(buffer, n);
    if (short_name == long_name) GTEST_SKIP() << "this file system gives no short names";
    EXPECT_NE(short_name.find('~'), std::string::npos) << short_name;
    EXPECT_EQ(os.file_key(short_name), os.file_key(long_name)) << short_name;
    // A file not there yet, in a folder known by its short name.
    const std::string folder = dir.file("A long folder name");
    ASSERT_TRUE(os.create_folder(folder));
    n = GetShortPathNameA(folder.c_str(), buffer, sizeof buffer);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(os.file_key(std::string(buffer, n) + "\\new.mkv"), os.file_key(folder + "\\new.mkv"));
}
