/*
 * Holds the process-wide advertising service and guards rewarded-video callbacks against repeated
 * reports. The logging implementation is created on first use and again after a null replacement.
 */
#include "engine/platform/Advertising.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<Advertising>& Slot() {
  static std::unique_ptr<Advertising> ads;
  return ads;
}
}  // namespace

void Advertising::ShowRewardedVideo(std::function<void(bool rewarded)> onFinished) {
  // Copies of `once` share this one callback, so whichever reports first empties it for the
  // others.
  auto pending = std::make_shared<std::function<void(bool)>>(std::move(onFinished));
  auto once = [pending](bool rewarded) {
    if (!*pending) return;
    // Emptied before the call, so a nested report finds nothing to run.
    auto f = std::move(*pending);
    *pending = nullptr;
    f(rewarded);
  };
  try {
    _ShowRewardedVideo(once);
  } catch (const std::exception& e) {
    Log::Error("Rewarded video failed: ", e.what());
    once(false);
  }
}

Advertising& Advertising::Current() {
  if (!Slot()) Slot() = std::make_unique<LoggingAdvertising>();
  return *Slot();
}

// Replacing destroys the previous service, so references obtained from Current() must not be kept
// across this.
void Advertising::SetCurrent(std::unique_ptr<Advertising> ads) { Slot() = std::move(ads); }

void LoggingAdvertising::Initialize() {
  ++initializeCount;
  Log::Info("Ads: initialise (no ad network in this build)");
}

void LoggingAdvertising::ShowSmartBannerBottom() {
  ++bannerCount;
  Log::Info("Ads: smart banner at the bottom");
}

void LoggingAdvertising::ShowInterstitial() {
  ++interstitialCount;
  Log::Info("Ads: interstitial");
}

void LoggingAdvertising::_ShowRewardedVideo(Finish finish) {
  ++rewardedCount;
  Log::Info("Ads: rewarded video not available");
  finish(false);
}

}  // namespace engine
