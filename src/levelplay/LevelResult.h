#pragma once
// What the end of a level earns and writes in the saved store. The level
// state records it as the level ends; the end panels show the same figures
// and record them only when opened without that (a test or a replay that
// opens a panel on its own).
namespace pg::LevelResult {

// What a win of this score and play time earns over the score, and in all.
inline int BonusScore(int score, int time) {
    return score - 10 * time;
}
inline int TotalScore(int score, int time) {
    return score + BonusScore(score, time);
}
inline int GoldBonus(int score) {
    return (score / 1000) * 10;
}

// Writes what a win records in the saved store, without saving: the gold
// bonus, and in adventure the level as done and its best total, in endless
// the endless best; in both the total as the score to share.
void RecordWin(int score, int time, int level);

// Writes what an endless run of this score records, without saving: the
// score to share and a new endless best. Nothing for a score of 0.
void RecordEndlessResult(int score);

}  // namespace pg::LevelResult
