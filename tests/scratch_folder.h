// Tests that read or write "scores" each work in a scratch folder of their
// own: made and entered before the test, left and removed after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

// A new folder of a random name in 'base', made only if no other has that
// name, so tests running at once never share one (mkdtemp's rule, on every
// system); empty when none could be made.
inline std::string MakeScratchFolder(const std::string& base) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base + "/quorvex-test-" + std::to_string(random());
        std::error_code error;
        if (std::filesystem::create_directory(name, error)) {
            return name;
        }
    }
    return "";
}

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override { EnterScratchFolder(std::filesystem::temp_directory_path().string()); }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder);
    }
    void EnterScratchFolder(const std::string& base) {
        folder = MakeScratchFolder(base);
        ASSERT_FALSE(folder.empty()) << "no scratch folder could be made in " << base;
        previous_ = std::filesystem::current_path().string();
        std::filesystem::current_path(folder);
    }

    std::string folder;

private:
    std::string previous_;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The names in a folder, without "." and "..".
inline std::set<std::string> FolderEntries(const std::string& path) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}
