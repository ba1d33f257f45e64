#pragma once
// A listener of one asset manager's events (its event name is the listener's
// id). It does not keep the manager alive.
#include <functional>
#include <string>

#include "base/CCEventListenerCustom.h"
#include "extensions/assets-manager/CCEventAssetsManagerEx.h"

namespace cocos2d {
namespace extension {

class EventListenerAssetsManagerEx : public EventListenerCustom {
public:
    EventListenerAssetsManagerEx() {}
    ~EventListenerAssetsManagerEx() override {}

    static EventListenerAssetsManagerEx* create(AssetsManagerEx* manager,
                                                const std::function<void(EventAssetsManagerEx*)>& callback);
    // False for a null manager.
    bool init(const AssetsManagerEx* manager, const std::function<void(EventAssetsManagerEx*)>& callback);

    EventListenerAssetsManagerEx* clone() override;
    // A listener without a callback is valid: the events reach nothing.
    bool checkAvailable() override { return !_listenerID.empty(); }

protected:
    bool initWithId(const std::string& id, const std::function<void(EventAssetsManagerEx*)>& callback);

    std::function<void(EventAssetsManagerEx*)> _onAssetsManagerExEvent;
};

} // namespace extension
} // namespace cocos2d
