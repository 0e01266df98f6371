// An advertising delegate that writes down what it hears, one word an event: "loaded", "failed",
// "opened", "closed".
#pragma once

#include "common/ads/AdsManager.h"

#include <string>
#include <vector>

struct AdsDelegateLog : AdsManagerDelegate {
    std::vector<std::string> events;
    void onAdsLoaded(ADS_TYPE) override { events.push_back("loaded"); }
    void onAdsLoadFailed(std::string, ADS_TYPE) override { events.push_back("failed"); }
    void onAdsExpanded(ADS_TYPE) override { events.push_back("opened"); }
    void onAdsCollapsed(ADS_TYPE) override { events.push_back("closed"); }
};
