#include "levelplay/LevelResult.h"

#include "gamebase/SaveKeys.h"
#include "levelplay/TrackingSceneController.h"

namespace pg::LevelResult {

void RecordWin(int score, int time, int level) {
    const int total = TotalScore(score, time);
    Saved::AddGold(GoldBonus(score), /*save=*/false);
    // Endless mode has no place on the map and keeps its own best: its
    // number never reaches the levels' progress or their best scores.
    if (TrackingSceneController::Current() == GameState::EndlessScene) {
        if (Saved::GetInt(SaveKeys::HighScoreEndless) < total)
            Saved::SetInt(SaveKeys::HighScoreEndless, total);
    } else {
        if (Saved::GetInt(SaveKeys::TotalLevelDone) < level)
            Saved::SetInt(SaveKeys::TotalLevelDone, level);
        if (Saved::HighScore(level) < total) Saved::SetHighScore(level, total);
    }
    Saved::SetInt(SaveKeys::BestScoreAll, total);
}

void RecordEndlessResult(int score) {
    // An idle run is no result: it overwrites neither the score to share
    // nor anything else.
    if (score == 0) return;
    if (Saved::GetInt(SaveKeys::HighScoreEndless) < score)
        Saved::SetInt(SaveKeys::HighScoreEndless, score);
    Saved::SetInt(SaveKeys::BestScoreAll, score);
}

}  // namespace pg::LevelResult
