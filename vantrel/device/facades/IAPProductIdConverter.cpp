/*
 * Keeps product and identifier pairs in one process-wide list, which each call scans from the
 * front under its mutex.
 */
#include "vantrel/device/facades/IAPProductIdConverter.h"

#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Vantrel {

namespace {

struct Table {
    std::mutex mutex;
    std::vector<std::pair<IAPProduct, std::string>> entries;  // in the order they were added
};

// Made on first use, which C++ guards against racing threads; never being destroyed, it still
// serves calls during static destruction.
Table& table() {
    static auto* t = new Table();  // process-wide, never destroyed
    return *t;
}

}  // namespace

void IAPProductIdConverter::SetProductId(IAPProduct product, std::string productId) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // Replacing in place keeps one entry per product and its position, which decides which product
    // ToIAPProduct finds first.
    for (auto& [p, id] : t.entries) {
        if (p == product) {
            id = std::move(productId);
            return;
        }
    }
    t.entries.emplace_back(product, std::move(productId));
}

std::string IAPProductIdConverter::ToProductIdString(IAPProduct product) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (const auto& [p, id] : t.entries) {
        // The returned copy is made while the lock is still held.
        if (p == product)
            return id;
    }
    throw std::out_of_range("IAPProductIdConverter: no product id for IAPProduct " +
                            std::to_string(static_cast<std::int32_t>(product)));
}

IAPProduct IAPProductIdConverter::ToIAPProduct(std::string_view productId) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (const auto& [p, id] : t.entries) {
        if (id == productId)
            return p;
    }
    return IAPProduct::None;
}

}  // namespace Vantrel
