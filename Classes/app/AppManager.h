#pragma once
// Rating, store links and the video reward.
#include <optional>
#include <string>
#include <string_view>

class AppManager {
public:
    static AppManager* shared();
    static void purgeShared();

    void init();
    void rateMe();
    void moreGames();
    void openUrl(const std::string& url);
    // Pays a watched video: n gems, saved. Amounts outside 1..maximum are refused.
    void giveVideoReward(int n);

    // The publisher's page in the platform store, opened by "More games" (a setting).
    static void setMoreGamesUrl(const std::string& url);
    static const std::string& getMoreGamesUrl();
    // The largest reward a video may pay (100 unless set); guards against a shell sending nonsense.
    static void setMaxVideoReward(int maximum);
    static int getMaxVideoReward();
    // The amount a shell's reward text stands for: plain decimal digits worth 1..maximum, else nothing.
    static std::optional<int> parseVideoReward(std::string_view text);

private:
    AppManager() = default;
};
