/*
 * Replays a device journal into banner rectangles. The first pass over the entries keeps the
 * latest layout parameters of each container and ad view, the ad view a container holds and its
 * visibility. The second pass walks the containers that were added to the activity and works out
 * where each one lands from its gravity and margins. Parameters arrive as text and are parsed by
 * the small helpers at the top.
 */
#include "apps/sim/BannerJournal.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace Vantrel::Sim {

namespace {

// Android's values.
constexpr std::int32_t kMatchParent = -1;
constexpr std::int32_t kWrapContent = -2;
constexpr std::int32_t kVisible = 0;
// Each mask picks one axis out of a combined gravity: 81 is 0x51, so the horizontal part is 0x01
// (centred) and the vertical part 0x50 (bottom).
constexpr std::int32_t kHorizontalMask = 0x07, kLeft = 0x03, kRight = 0x05,
                       kCenterHorizontal = 0x01;
constexpr std::int32_t kVerticalMask = 0x70, kTop = 0x30, kBottom = 0x50, kCenterVertical = 0x10;

struct Params {
    std::int32_t width = kWrapContent, height = kWrapContent;
    std::int32_t gravity = 0;
    std::int32_t margins[4] = {0, 0, 0, 0};
};

// Reads the number after the first "key=" in the text; strtol stops at the comma, so "height=-2, "
// gives -2.
std::optional<std::int32_t> intAfter(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key + "=");
    if (at == std::string::npos)
        return std::nullopt;
    return static_cast<std::int32_t>(std::strtol(text.c_str() + at + key.size() + 1, nullptr, 10));
}

// "LayoutParams#6{width=-1, height=-2, margins=[0, 0, 0, 0], gravity=81}"
std::optional<Params> paramsOf(const std::string& arg) {
    const std::size_t brace = arg.find('{');
    if (brace == std::string::npos)
        return std::nullopt;
    // Searching from the brace on keeps the object's name out of the key look-ups.
    const std::string body = arg.substr(brace);
    Params p;
    const auto w = intAfter(body, "width");
    const auto h = intAfter(body, "height");
    if (!w || !h)
        return std::nullopt;
    p.width = *w;
    p.height = *h;
    // Width and height are required, but a missing gravity counts as 0 and missing margins stay 0.
    p.gravity = intAfter(body, "gravity").value_or(0);
    const std::size_t m = body.find("margins=[");
    if (m != std::string::npos) {
        const char* at = body.c_str() + m + 9;
        // Margins come as left, top, right, bottom. If the list is shorter, strtol stays on the
        // closing bracket and yields 0 for the rest.
        for (std::int32_t& margin : p.margins) {
            char* end = nullptr;
            margin = static_cast<std::int32_t>(std::strtol(at, &end, 10));
            at = end;
            while (*at == ',' || *at == ' ')
                ++at;
        }
    }
    return p;
}

// Without a brace find gives npos, and substr then keeps the whole text, so bare names work too.
std::string nameOf(const std::string& arg) {
    return arg.substr(0, arg.find('{'));
}

bool isAdView(const std::string& name) {
    return name.rfind("MaxAdView#", 0) == 0;
}

struct Container {
    Params params;
    std::optional<std::string> adView;
    bool added = false;
    std::int32_t visibility = kVisible;
};

// One side of the placement: where a child of `size` with the two margins goes in `whole`.
std::int32_t place(std::int32_t whole, std::int32_t size, std::int32_t gravity,
                   std::int32_t startGravity, std::int32_t endGravity, std::int32_t centre,
                   std::int32_t marginStart, std::int32_t marginEnd) {
    // With a bottom gravity, a child 150 high in 1920 with an end margin of 20 starts at 1920 -
    // 150 - 20 = 1750. A gravity that is neither end nor centre falls through to the start side.
    if (gravity == endGravity)
        return whole - size - marginEnd;
    if (gravity == centre)
        return (whole - size) / 2 + marginStart - marginEnd;
    (void)startGravity;
    return marginStart;
}

}  // namespace

std::vector<BannerLayout> BannerLayoutsOf(
    const std::vector<Testing::Android::JournalEntry>& journal, std::int32_t screenWidth,
    std::int32_t screenHeight) {
    std::map<std::string, Container> containers;
    std::map<std::string, Params> adViews;
    std::vector<std::string> order;  // containers in the order they were added to the activity
    for (const Testing::Android::JournalEntry& e : journal) {
        if (e.method == "addContentView" && e.args.size() == 2) {
            Container& c = containers[nameOf(e.args[0])];
            if (const auto p = paramsOf(e.args[1]))
                c.params = *p;
            // A container added again takes the new parameters but keeps its first place, so it
            // yields one banner.
            if (!c.added)
                order.push_back(nameOf(e.args[0]));
            c.added = true;
        } else if (e.method == "addView" && !e.args.empty() && isAdView(nameOf(e.args[0]))) {
            // The map creates the entry on demand, so the ad view may be attached before its
            // container is added to the activity. A container never added is not in the order list
            // and yields nothing.
            containers[e.target].adView = nameOf(e.args[0]);
        } else if (e.method == "setLayoutParams" && e.args.size() == 1) {
            const auto p = paramsOf(e.args[0]);
            if (!p)
                continue;
            if (isAdView(e.target))
                adViews[e.target] = *p;
            else
                containers[e.target].params = *p;
        } else if (e.method == "setVisibility" && e.args.size() == 1 &&
                   containers.count(e.target)) {
            // A visibility change counts only for a name already met as a container.
            containers[e.target].visibility = std::atoi(e.args[0].c_str());
        }
    }
    std::vector<BannerLayout> banners;
    for (const std::string& name : order) {
        const Container& c = containers[name];
        if (!c.adView)
            continue;
        // An ad view without recorded parameters counts as wrap-content, which the clamping below
        // turns into size 0.
        const Params ad = adViews.count(*c.adView) ? adViews[*c.adView] : Params{};
        BannerLayout b;
        b.view = *c.adView;
        b.width = ad.width;
        b.height = ad.height;
        b.containerWidth = c.params.width;
        b.containerHeight = c.params.height;
        b.gravity = c.params.gravity;
        b.marginLeft = c.params.margins[0];
        b.marginTop = c.params.margins[1];
        b.marginRight = c.params.margins[2];
        b.marginBottom = c.params.margins[3];
        b.visible = c.visibility == kVisible;
        const std::int32_t adW = ad.width == kMatchParent ? screenWidth : std::max(ad.width, 0);
        const std::int32_t adH = ad.height == kMatchParent ? screenHeight : std::max(ad.height, 0);
        // A wrapping container takes its ad view's size. On 1080×1920, a container of -1×-2 with
        // gravity 81 around an ad view of -1×150 becomes 1080×150 at (0, 1770).
        const std::int32_t cw = c.params.width == kMatchParent   ? screenWidth
                                : c.params.width == kWrapContent ? adW
                                                                 : c.params.width;
        const std::int32_t ch = c.params.height == kMatchParent   ? screenHeight
                                : c.params.height == kWrapContent ? adH
                                                                  : c.params.height;
        const std::int32_t cx = place(screenWidth, cw, c.params.gravity & kHorizontalMask, kLeft,
                                      kRight, kCenterHorizontal, b.marginLeft, b.marginRight);
        const std::int32_t cy = place(screenHeight, ch, c.params.gravity & kVerticalMask, kTop,
                                      kBottom, kCenterVertical, b.marginTop, b.marginBottom);
        // The ad view sits at its container's top left (a FrameLayout child's default).
        b.x = cx;
        b.y = cy;
        b.w = adW;
        b.h = adH;
        banners.push_back(b);
    }
    return banners;
}

bool InsideSafeArea(const BannerLayout& b, std::int32_t screenWidth, std::int32_t screenHeight,
                    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    // Touching the edge still counts as inside: with a height of 1920 and a bottom inset of 48, a
    // banner may end at 1872 but not at 1873.
    return b.x >= left && b.y >= top && b.x + b.w <= screenWidth - right &&
           b.y + b.h <= screenHeight - bottom;
}

}  // namespace Vantrel::Sim
