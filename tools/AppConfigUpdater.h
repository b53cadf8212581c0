#pragma once
// AppConfigUpdater: brings something derived from the app configuration up to date.

namespace Vantrel {

class AppConfigUpdater {
public:
    virtual ~AppConfigUpdater() = default;
    virtual void Update() = 0;
};

}  // namespace Vantrel
