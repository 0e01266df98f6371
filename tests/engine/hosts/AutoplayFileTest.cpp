// Scripts are read from files of a sane size: a folder, a device that never ends or a
// file over the limit is refused with the reason, not read until memory runs out.
#include "engine/hosts/Autoplay.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace eng;

TEST(AutoplayFileTest, WhatIsNoScriptFileIsRefusedWithTheReason) {
    const std::string big = "/tmp/mm_autoplay_big_" + std::to_string(::getpid()) + ".play";
    {
        std::ofstream out(big);
        for (int i = 0; i < 200000; ++i)
            out << "wait 1\n"; // 1.4 MB of valid lines
    }
    struct Case {
        std::string path, reason;
    };
    for (const Case& c : {Case{"/dev/zero", "larger than"}, Case{big, "larger than"}, Case{"/tmp", "folder"},
                          Case{"/nonexistent/x.play", "cannot read"}}) {
        HeadlessDriver driver;
        Autoplay autoplay(driver, "");
        std::string error;
        EXPECT_FALSE(autoplay.loadFile(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::filesystem::remove(big);
    Director::destroyInstance();
}
