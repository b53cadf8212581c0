/*
 * Carries lifecycle notes to the game thread through one mutex-guarded list shared by the whole
 * process, so notes posted while no GameHost exists wait until one takes them.
 */
#include "vantrel/host/internal/Lifecycle.h"

#include <mutex>
#include <utility>

namespace Vantrel::Host::detail {
namespace {

struct Mailbox {
    std::mutex mutex;
    std::vector<LifecycleEvent> notes;
};

Mailbox& mailbox() {
    static auto* box = new Mailbox();  // never destroyed: the Activity may post at exit
    return *box;
}

}  // namespace

void PostLifecycle(LifecycleEvent event) {
    Mailbox& box = mailbox();
    std::lock_guard lock(box.mutex);
    box.notes.push_back(event);
}

std::vector<LifecycleEvent> TakeLifecycle() {
    Mailbox& box = mailbox();
    std::vector<LifecycleEvent> taken;
    std::lock_guard lock(box.mutex);
    // Swapping with an empty vector keeps the lock short and leaves the mailbox empty.
    taken.swap(box.notes);
    return taken;
}

}  // namespace Vantrel::Host::detail
