#pragma once
// A temporary folder for one test, removed with everything in it when the test ends.

#include <filesystem>

namespace Vantrel::Testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace Vantrel::Testing
