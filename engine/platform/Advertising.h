#pragma once
// The advertising package as the game sees it: start it, keep a banner at the bottom of the
// screen, show an interstitial, show a rewarded video. The build without an ad network uses
// LoggingAdvertising, which only logs; a real network replaces it with SetCurrent.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Advertising {
 public:
  virtual ~Advertising() = default;

  virtual void Initialize() = 0;
  virtual void ShowSmartBannerBottom() = 0;
  virtual void ShowInterstitial() = 0;
  // `onFinished(rewarded)` runs exactly once: when the video ends, is skipped or fails, and
  // even if the network reports twice or never gets to play it.
  void ShowRewardedVideo(std::function<void(bool rewarded)> onFinished);

  static Advertising& Current();
  // Null goes back to the logging stand-in.
  static void SetCurrent(std::unique_ptr<Advertising> ads);

 protected:
  using Finish = std::function<void(bool rewarded)>;
  virtual void _ShowRewardedVideo(Finish finish) = 0;
};

// Logs every request and counts them; a rewarded video "fails" at once (no network).
class LoggingAdvertising : public Advertising {
 public:
  void Initialize() override;
  void ShowSmartBannerBottom() override;
  void ShowInterstitial() override;

  int initializeCount = 0;
  int bannerCount = 0;
  int interstitialCount = 0;
  int rewardedCount = 0;

 protected:
  void _ShowRewardedVideo(Finish finish) override;
};

}  // namespace engine
