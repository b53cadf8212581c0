/*
 * Collects service start failures in one process-wide list guarded by a mutex, and builds message
 * texts for reporting them. Report adds an entry and logs it; All, Of and Count take the same
 * mutex and return copies or a number, so callers hold no reference into the list.
 */
#include "vantrel/core/ServiceFailures.h"

#include <exception>
#include <mutex>

#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/storage/DataAssets.h"

namespace Vantrel {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<ServiceFailure> failures;
};

Registry& registry() {
    static auto* r = new Registry();  // process-wide, never destroyed
    return *r;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ServiceFailure& failure) {
    return out << failure.ToString();
}

void ServiceFailures::Report(std::string_view service, std::string_view reason) {
    ServiceFailure failure{std::string(service), std::string(reason)};
    {
        Registry& r = registry();
        // std::mutex is not recursive, so the inner block must release it before logging; a sink
        // calling All() on this thread would otherwise block on it.
        std::lock_guard lock(r.mutex);
        for (const ServiceFailure& known : r.failures) {
            // Both fields must match: the same service with a different reason becomes a second
            // entry and is logged too.
            if (known == failure)
                return;
        }
        // Copied, not moved, because the log line below still reads failure.
        r.failures.push_back(failure);
    }
    // Outside the lock: a log sink may read the list.
    std::string line = failure.service;
    line.append(" cannot start: ").append(failure.reason);
    Engine::EngineLog::Error(line);
}

std::vector<ServiceFailure> ServiceFailures::All() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.failures;
}

std::vector<ServiceFailure> ServiceFailures::Of(std::string_view service) {
    std::vector<ServiceFailure> found;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const ServiceFailure& failure : r.failures) {
        if (failure.service == service)
            found.push_back(failure);
    }
    return found;
}

std::size_t ServiceFailures::Count() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.failures.size();
}

std::string MissingAssetMessage(std::string_view assetName) {
    Engine::DataAssets& assets = Engine::Runtime::Require().Assets();
    std::string text = "\"";
    text.append(assetName)
        .append("\" asset not found (looked for ")
        .append(assets.Describe(assetName))
        .append(")");
    return text;
}

std::string CurrentExceptionMessage() {
    try {
        // Rethrows the exception being handled so that the clauses below can match its type; with
        // none being handled, this calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace Vantrel
