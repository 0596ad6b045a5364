#pragma once
// Keys: every key the game saves under, with the default each reader uses.
//
// These names are the save format: a key's text, its store and its type must never change, or a
// player's progress is lost. Keys are case-sensitive and spaces count ("Slow DownTime"). Composed
// keys join a fixed text and the decimal form of an int ("CarLocked12", "3infoChest"); a level's
// won flag is the bare decimal level number ("5").
//
// Each group says its store: PrefsStore (ints, floats, strings) or SaveStore (typed values). The
// power keys are in PowerKeys.h.
#include <array>
#include <string>
#include <string_view>

#include "platform/clock/DateTime.h"

namespace game {

// A date-time default relative to the moment of the read: FromNow{-25 h} read at 10:00 is 09:00
// of the day before. SaveStore::Load computes it from the local clock when the key is absent.
struct FromNow {
  platform::TimeSpan offset;
};

namespace keys {

using std::string_view;

// --- Currencies, skill, rank -------------------------------------------------------------------
// SaveStore, int: the balances. A fresh install starts with 2500 gold and 100 diamonds.
inline constexpr string_view GoldCoins = "GoldCoins";
inline constexpr int GoldCoinsDefault = 2500;
inline constexpr string_view DiamondCoins = "DiamondCoins";
inline constexpr int DiamondCoinsDefault = 100;
// PrefsStore, int: skill level, points within the level (below its threshold), rank index 0-6.
inline constexpr string_view SkillLevel = "SkillLevel";
inline constexpr int SkillLevelDefault = 0;
inline constexpr string_view SkillValue = "SkillValue";
inline constexpr int SkillValueDefault = 0;
inline constexpr string_view RANK = "RANK";
inline constexpr int RANKDefault = 0;

// --- Levels --------------------------------------------------------------------------------------
// PrefsStore, int: the level the hub offers next.
inline constexpr string_view CurrentLevel = "CurrentLevel";
inline constexpr int CurrentLevelDefault = 1;
// PrefsStore, int: 1 = level n has been won (the key is the bare decimal n).
std::string LevelWon(int n);
// PrefsStore, int: stars earned on level n (a win stores 3).
std::string Stars(int n);
// SaveStore, bool: the first win of level n has happened (levels 2, 8, 16 and 20).
std::string LevelFirstTimeWin(int n);
inline constexpr bool LevelFirstTimeWinDefault = false;
// SaveStore, bool: a rating prompt is due (written, never read).
inline constexpr string_view RateUsActive = "RateUsActive";
// SaveStore, int: races not won in a row.
inline constexpr string_view LosingStreak = "LosingStreak";
inline constexpr int LosingStreakDefault = 0;
// PrefsStore, int: races started on level n.
std::string LevelAttempts(int n);

// --- Cars ----------------------------------------------------------------------------------------
// PrefsStore, int: catalogue index of the player's car (read it through SelectedCarIndex).
inline constexpr string_view SelectedCar = "SelectedCar";
inline constexpr int SelectedCarDefault = 0;
// PrefsStore, int: 1 = car i is owned (the name reads the other way round).
std::string CarLocked(int i);
inline constexpr int CarLockedDefault = 0;
// SaveStore, bool: the new-car pop-up is still due for owned car i.
std::string NewCar(int i);
inline constexpr bool NewCarDefault = true;
// SaveStore, int: cars granted and not yet looked at.
inline constexpr string_view CarAlarm = "CarAlarm";
inline constexpr int CarAlarmDefault = 0;
// SaveStore, int: start value in seconds of the garage's prompt countdown.
inline constexpr string_view CarAdTimer = "CarAdTimer";
inline constexpr int CarAdTimerDefault = 60;

// --- Powers (the per-power keys are in PowerKeys.h) ----------------------------------------------
// SaveStore, int: powers granted and not yet looked at.
inline constexpr string_view PowerAlarm = "PowerAlarm";
inline constexpr int PowerAlarmDefault = 0;
// SaveStore, date-time: the last free power reward.
inline constexpr string_view FreePowerReward = "FreePowerReward";
inline constexpr FromNow FreePowerRewardDefault{platform::TimeSpan::FromHours(-25)};
// SaveStore, int: free power rewards taken in the current period.
inline constexpr string_view RewardPowerRandomCount = "RewardPowerRandomCount";
inline constexpr int RewardPowerRandomCountDefault = 0;
// PrefsStore, int: police power bookkeeping.
inline constexpr string_view PoliceCount = "PoliceCount";
inline constexpr int PoliceCountDefault = 0;
inline constexpr string_view PoliceCalled = "PoliceCalled";
inline constexpr int PoliceCalledDefault = 0;

// --- Chests and timed rewards --------------------------------------------------------------------
// SaveStore, list of ChestInfo: the stored chests, at most 4 (default: empty).
inline constexpr string_view ListOfChest = "ListOfChest";
// SaveStore, bool: stored chest k has been shown as ready to open (written, never read).
std::string InfoChest(int k);
// SaveStore, date-time: from when a chest may be opened by an ad again.
inline constexpr string_view AdChestTimer = "AdChestTimer";
inline constexpr FromNow AdChestTimerDefault{platform::TimeSpan::FromHours(-24)};
// SaveStore, int: index of the next daily reward, 0-7.
inline constexpr string_view DailyReward = "DailyReward";
inline constexpr int DailyRewardDefault = 0;
// SaveStore, date-time: the last daily reward.
inline constexpr string_view DailyRewardTimer = "DailyRewardTimer";
inline constexpr FromNow DailyRewardTimerDefault{platform::TimeSpan::FromHours(-6)};
// SaveStore, int: 1 = day slot d of the daily calendar is claimed.
std::string RewardInfoCleared(int d);
inline constexpr int RewardInfoClearedDefault = 0;
// SaveStore, date-time: the last free spin of the lucky wheel.
inline constexpr string_view FreeSpin = "FreeSpin";
inline constexpr FromNow FreeSpinDefault{platform::TimeSpan::FromHours(-25)};
// SaveStore, date-time: from when the ad spin is available again.
inline constexpr string_view AdSpin = "AdSpin";
inline constexpr FromNow AdSpinDefault{platform::TimeSpan(0)};
// SaveStore, int: diamond spins used since the last free-spin reset.
inline constexpr string_view TotalSpins = "TotalSpins";
inline constexpr int TotalSpinsDefault = 0;
// SaveStore, date-time: the last free coin reward.
inline constexpr string_view FreeCoinReward = "FreeCoinReward";
inline constexpr FromNow FreeCoinRewardDefault{platform::TimeSpan::FromHours(-25)};

// --- Subscriptions (SaveStore) -------------------------------------------------------------------
inline constexpr string_view CarsSubscribeDaysCount = "CarsSubscribeDaysCount";  // int, 0-15
inline constexpr int CarsSubscribeDaysCountDefault = 0;
inline constexpr string_view CarsSubscribedLastUsedDate = "CarsSubscribedLastUsedDate";  // date-time
inline constexpr FromNow CarsSubscribedLastUsedDateDefault{platform::TimeSpan(0)};
inline constexpr string_view GemsSubscribeDaysCount = "GemsSubscribeDaysCount";  // int, 0-15
inline constexpr int GemsSubscribeDaysCountDefault = 0;
inline constexpr string_view GemsSubscribedLastUsedDate = "GemsSubscribedLastUsedDate";  // date-time
inline constexpr FromNow GemsSubscribedLastUsedDateDefault{platform::TimeSpan(0)};
// int, 0-15: the last day of each pass whose reward was claimed (0: none), so a day pays once.
inline constexpr string_view CarsSubscribeClaimedDay = "CarsSubscribeClaimedDay";
inline constexpr int CarsSubscribeClaimedDayDefault = 0;
inline constexpr string_view GemsSubscribeClaimedDay = "GemsSubscribeClaimedDay";
inline constexpr int GemsSubscribeClaimedDayDefault = 0;

// --- Start-up, tutorial, settings, store (SaveStore) ---------------------------------------------
inline constexpr string_view FirstTimeOpen = "FirstTimeOpen";  // bool: the first run has not happened
inline constexpr bool FirstTimeOpenDefault = true;
inline constexpr string_view ReturnedFromLevel = "ReturnedFromLevel";  // bool: open the level map
inline constexpr bool ReturnedFromLevelDefault = false;
inline constexpr string_view TutorialIndex = "TutorialIndex";  // int: story tutorial progress
inline constexpr int TutorialIndexDefault = 1;
inline constexpr string_view Locale = "Locale";  // int: language index (start-up uses the device's)
inline constexpr int LocaleDefault = 3;
inline constexpr string_view QualitySettings = "QualitySettings";  // int: graphics quality level
inline constexpr int QualitySettingsDefault = 1;
inline constexpr string_view MusicValue = "MusicValue";  // float: music level in dB
inline constexpr float MusicValueDefault = 0.0f;
inline constexpr string_view SFXValue = "SFXValue";  // float: sound-effect level in dB
inline constexpr float SFXValueDefault = 0.0f;
inline constexpr string_view NotificationOn = "NotificationOn";  // bool
inline constexpr bool NotificationOnDefault = true;
// The player's accessibility choices (ours; the screens and the HUD read them, see
// saves/Accessibility.h).
inline constexpr string_view TextSize = "TextSize";  // int: 0 normal, 1 large, 2 largest
inline constexpr int TextSizeDefault = 0;
inline constexpr string_view ColourSafe = "ColourSafe";  // bool: tell by shape and a safe palette
inline constexpr bool ColourSafeDefault = false;
inline constexpr string_view ReducedMotion = "ReducedMotion";  // bool: no bright flashes, softer camera
inline constexpr bool ReducedMotionDefault = false;
inline constexpr string_view DisableGame = "DisableGame";  // bool: remote kill switch
inline constexpr bool DisableGameDefault = false;
inline constexpr string_view IapPopUp = "IapPopUp";  // bool: store promotion shown in this run
inline constexpr bool IapPopUpDefault = false;
inline constexpr string_view DailyIapLoadDate = "DailyIapLoadDate";  // date-time
inline constexpr FromNow DailyIapLoadDateDefault{platform::TimeSpan(0)};
inline constexpr string_view CurrentActiveItem = "CurrentActiveItem";  // int: 0-3
inline constexpr int CurrentActiveItemDefault = 0;
// Date-time of daily store offer k.
std::string IapDaily(int k);
inline constexpr FromNow IapDailyDefault{platform::TimeSpan(0)};

// --- Race core (PrefsStore) ----------------------------------------------------------------------
inline constexpr string_view Which_GameMode = "Which_GameMode";  // string: "Arcade" ...
inline constexpr string_view GameModeOnline = "OnlineMultiPlayer";  // value of Which_GameMode, not played here
inline constexpr string_view GameModeArcade = "Arcade";  // value of Which_GameMode: a single race
inline constexpr string_view HowManyPlayers = "HowManyPlayers";  // int
inline constexpr string_view DifficultyChoise = "DifficultyChoise";  // int
// int: "Player_" + p + "_CarLastSelection", p = 0..3.
std::string CarLastSelection(int player);
inline constexpr string_view WeAreOnTrack = "WeAreOnTrack";  // int: 1 while a track scene runs
inline constexpr int WeAreOnTrackDefault = 0;
inline constexpr string_view CurrentScore = "CurrentScore";  // int: finishing time in ms
inline constexpr string_view LastTableLoaded = "LastTableLoaded";  // int
inline constexpr string_view LastTimeTrialPlayer = "LastTimeTrialPlayer";  // string
// int, 0 or 1: the player's car drives forward unless braking (one-handed play). The race reads
// it, so it is a race value and lives with the bindings.
inline constexpr string_view AutoAccelerate = "AutoAccelerate";
inline constexpr int AutoAccelerateDefault = 0;
// string: an input binding, "PP_" + player (1 or 2) + "_" + device + "_" + action.
std::string Binding(int player, std::string_view device, std::string_view action);
inline constexpr std::array<string_view, 2> BindingDevices = {"Pad", "Desktop"};
inline constexpr std::array<string_view, 9> BindingActions = {"Left",    "Right",    "Acceleration", "Break", "Other",
                                                              "Respawn", "Validate", "Back",         "Pause"};
// string: a track table's leaderboard and its lock ("Unlocked").
std::string SceneLead(std::string_view scene);
std::string SceneLock(std::string_view scene);

}  // namespace keys
}  // namespace game
