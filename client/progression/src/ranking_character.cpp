/*
 * Counts kills and deaths in protected values and looks up the rank by kills alone; Rank::All
 * changes neither count.
 */
#include "client/progression/ranking_character.h"

#include "client/records/others.h"

void RankingCharacter::IncreaseRank(Rank rank) {
    if (rank == Rank::Kill) {
        killRank = killRank.Get() + 1;
    } else if (rank == Rank::Death) {
        deathRank = deathRank.Get() + 1;
    }
}

int RankingCharacter::GetPlayerRanking() const {
    return others ? others->GetPlayerRanking(killRank.Get()) : -1;
}
