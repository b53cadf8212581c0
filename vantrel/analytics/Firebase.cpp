/*
 * Keeps one atomic flag for the whole process; it goes from false to true once, and further or
 * simultaneous Initialize calls change nothing.
 */
#include "vantrel/analytics/Firebase.h"

#include <atomic>

namespace Vantrel {

namespace {

std::atomic<bool>& initialized() {
    static auto* flag = new std::atomic<bool>(false);  // process-wide, never destroyed
    return *flag;
}

}  // namespace

void Firebase::Initialize() {
    bool expected = false;
    initialized().compare_exchange_strong(expected, true);
}

bool Firebase::IsInitialized() {
    return initialized().load();
}

}  // namespace Vantrel
