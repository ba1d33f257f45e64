#pragma once
// The event an asset manager sends to its listeners, named by the manager's
// event name. The event keeps its manager alive while it exists.
//
// Codes: 0 ERROR_NO_LOCAL_MANIFEST, 1 ERROR_DOWNLOAD_MANIFEST,
// 2 ERROR_PARSE_MANIFEST, 3 NEW_VERSION_FOUND, 4 ALREADY_UP_TO_DATE,
// 5 UPDATE_PROGRESSION, 6 ASSET_UPDATED, 7 ERROR_UPDATING, 8 UPDATE_FINISHED,
// 9 UPDATE_FAILED, 10 ERROR_DECOMPRESS.
#include <string>

#include "base/CCEventCustom.h"

namespace cocos2d {
namespace extension {

class AssetsManagerEx;

class EventAssetsManagerEx : public EventCustom {
public:
    enum class EventCode {
        ERROR_NO_LOCAL_MANIFEST,
        ERROR_DOWNLOAD_MANIFEST,
        ERROR_PARSE_MANIFEST,
        NEW_VERSION_FOUND,
        ALREADY_UP_TO_DATE,
        UPDATE_PROGRESSION,
        ASSET_UPDATED,
        ERROR_UPDATING,
        UPDATE_FINISHED,
        UPDATE_FAILED,
        ERROR_DECOMPRESS
    };

    EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager, const EventCode& code,
                         float percent = 0, float percentByFile = 0, const std::string& assetId = "",
                         const std::string& message = "", int curle_code = 0, int curlm_code = 0);
    ~EventAssetsManagerEx() override;

    EventCode getEventCode() const { return _code; }
    int getCURLECode() const { return _curle_code; }
    int getCURLMCode() const { return _curlm_code; }
    std::string getMessage() const { return _message; }
    std::string getAssetId() const { return _assetId; }
    AssetsManagerEx* getAssetsManagerEx() const { return _manager; }
    // Overall progress in percent (by bytes where the manifest gives sizes).
    float getPercent() const { return _percent; }
    // Progress in percent of the files to fetch.
    float getPercentByFile() const { return _percentByFile; }

private:
    EventCode _code;
    AssetsManagerEx* _manager;
    std::string _message;
    std::string _assetId;
    int _curle_code;
    int _curlm_code;
    float _percent;
    float _percentByFile;
};

} // namespace extension
} // namespace cocos2d
