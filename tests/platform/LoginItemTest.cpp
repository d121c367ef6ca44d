/*
 * Tests LoginItem, which manages an XDG autostart desktop entry. The entry's path comes from
 * XDG_CONFIG_HOME or from HOME, and change() writes or removes it. Whether it is enabled is read
 * from the file on each call, with Hidden and X-GNOME-Autostart-enabled honoured. Failures are
 * reported, and paths are quoted and escaped for the Exec key. The fixture points XDG_CONFIG_HOME
 * at a temporary folder.
 */
#include "platform/LoginItem.hpp"

#include "PlatformTestSupport.hpp"
#include "support/FakeEnvironment.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vesk {
namespace {

// Reads the whole file into a string, so a written entry can be compared byte for byte.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class LoginItemTest : public ::testing::Test {
  protected:
    test::TempFolder config;
    // The environment holds only XDG_CONFIG_HOME, so the entry goes to
    // config/autostart/vesk.desktop.
    LoginItem item{test::environmentOf({{"XDG_CONFIG_HOME", config.path().string()}})};
    std::filesystem::path file = config / "autostart/vesk.desktop";
};

TEST_F(LoginItemTest, RegisteringWritesTheAutostartFileAndUnregisteringRemovesIt) {
    EXPECT_EQ(item.autostartFile(), file);
    EXPECT_FALSE(item.isEnabled());

    EXPECT_TRUE(item.change(true));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(item.isEnabled());
    const std::string entry = contents(file);
    // rfind at position 0 checks that the entry starts with this header line.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    // The entry starts the program that registered it: here, this test program.
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    // The program path is the one /proc/self/exe links to, wrapped in double quotes.
    EXPECT_NE(entry.find("\nExec=\"" + self.string() + "\"\n"), std::string::npos) << entry;

    // Registering twice keeps one good file.
    EXPECT_TRUE(item.change(true));
    EXPECT_EQ(contents(file), entry);

    EXPECT_TRUE(item.change(false));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(item.isEnabled());
    // Already unregistered is no failure.
    EXPECT_TRUE(item.change(false));
}

TEST_F(LoginItemTest, TheStatusIsReadFromTheFileEveryTime) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[Desktop Entry]\nType=Application\nExec=vesk\n";
    EXPECT_TRUE(item.isEnabled());
    std::ofstream(file) << "[Desktop Entry]\nType=Application\nExec=vesk\nHidden=true\n";
    EXPECT_FALSE(item.isEnabled());
    // Either key set to false makes the item read as disabled, even though the file still exists.
    std::ofstream(file) << "[Desktop Entry]\nExec=vesk\nX-GNOME-Autostart-enabled=false\n";
    EXPECT_FALSE(item.isEnabled());
}

TEST_F(LoginItemTest, AFailedChangeIsReportedAndLeavesTheRealState) {
    // The autostart folder's name is taken by a plain file.
    std::ofstream(config / "autostart") << "not a folder";
    const auto changed = item.change(true);
    ASSERT_FALSE(changed);
    EXPECT_FALSE(changed.reason().empty());
    EXPECT_FALSE(item.isEnabled());
    // set() returns nothing, and the item stays disabled after it.
    item.set(true); // logs and carries on
    EXPECT_FALSE(item.isEnabled());
}

TEST(LoginItemFolderTest, TheConfigFolderFallsBackToHomeWhenUnsetOrRelative) {
    const std::filesystem::path fallback = "/home/someone/.config/autostart/vesk.desktop";
    // A relative or empty XDG_CONFIG_HOME is ignored just as an unset one is, giving HOME/.config.
    for (const char* config : {"relative/config", ""})
        EXPECT_EQ(LoginItem(test::environmentOf({{"HOME", "/home/someone"}, {"XDG_CONFIG_HOME", config}}))
                      .autostartFile(),
                  fallback)
            << config;
    EXPECT_EQ(LoginItem(test::environmentOf({{"HOME", "/home/someone"}})).autostartFile(), fallback);
    // With neither variable set there is no path at all: it is empty.
    EXPECT_EQ(LoginItem(test::environmentOf({})).autostartFile(), "");
}

TEST(LoginItemEntryTest, ThePathIsQuotedForTheExecKey) {
    const std::string entry = LoginItem::desktopEntry("/opt/my apps/50%/a\"b$c\\d/vesk");
    EXPECT_NE(entry.find("\nExec=\"/opt/my apps/50%%/a\\\\\"b\\\\$c\\\\\\\\d/vesk\"\n"), std::string::npos)
        << entry;
    // A data file of its own goes to the program through env, quoted the same way.
    const std::string kept = LoginItem::desktopEntry("/usr/bin/vesk", "/home/me/my tasks/$work.json");
    // The data path travels as a TARNEL_DATA= argument to env, quoted and escaped the same way, so
    // $work becomes \\$work.
    EXPECT_NE(kept.find("\nExec=env \"TARNEL_DATA=/home/me/my tasks/\\\\$work.json\" \"/usr/bin/vesk\"\n"),
              std::string::npos)
        << kept;
    // A line break would let a path write keys of its own.
    EXPECT_EQ(LoginItem::desktopEntry("/tmp/x\nHidden=true"), "");
    EXPECT_EQ(LoginItem::desktopEntry("/usr/bin/vesk", "/tmp/x\nHidden=true"), "");
    EXPECT_EQ(LoginItem::desktopEntry(""), "");
}

} // namespace
} // namespace vesk
