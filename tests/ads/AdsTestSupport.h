#pragma once
// What the ad tests share: a journal that any thread may write to, and the placement and
// ad unit shorthands.

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/core/AppConfig.h"
#include "vantrel/core/category/AdCategory.h"
#include "tests/ads/AppConfigFile.h"

namespace Vantrel::Testing {

inline AdCategory Placement(int value) {
    return static_cast<AdCategory>(value);
}

// A configured unit whose category is its number (the kit's AdCategory has no members).
inline MAXAdsAdUnitConfig Unit(int category, AdType type, bool autoLoad = true,
                               BannerAdSize size = BannerAdSize::Size_Banner) {
    MAXAdsAdUnitConfig unit;
    unit.Category = std::to_string(category);
    unit.AdType = type;
    unit.AdSize = size;
    unit.AutoLoad = autoLoad;
    unit.AdUnitId = "unit-" + std::to_string(category);
    return unit;
}

// Lines that any thread may add; each can say which thread it came from.
class Journal {
public:
    explicit Journal(std::thread::id mainThread = std::this_thread::get_id())
        : mainThread(mainThread) {}

    void Add(std::string line) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
    // line + " @main" or " @sdk".
    void AddWithThread(const std::string& line) {
        Add(line + (std::this_thread::get_id() == mainThread ? " @main" : " @sdk"));
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex);
        return lines;
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    bool Has(const std::string& line) const {
        std::lock_guard lock(mutex);
        for (const std::string& l : lines) {
            if (l == line)
                return true;
        }
        return false;
    }

private:
    const std::thread::id mainThread;
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

}  // namespace Vantrel::Testing
