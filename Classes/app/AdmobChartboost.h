#pragma once
// Advertising through the main activity. A missing Java method skips the call silently.

class AdmobChartboost {
public:
    static AdmobChartboost* shared();
    static void purgeShared();

    void init();
    void showBannerAdmob();
    void showInterstitialAdmob();
    // n is the offered amount; the shell decides what it pays through the video-reward entry.
    void playRewardedVideo(int n);
    // Adds n gems and saves.
    void giveVideoReward(int n);

private:
    AdmobChartboost() = default;
};
