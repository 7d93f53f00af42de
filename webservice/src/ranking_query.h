#pragma once

namespace webservice {

// One ranking's list, best first; ties go to whoever reached the score first. The index
// score_order serves this order as it stands: a change here must keep its plan free of a
// temporary B-tree (a test reads the plan).
// ?1 game, ?2 ranking id, ?3 period, ?4 period key, ?5 rows.
inline constexpr const char* kRankingQuery =
    "SELECT s.user_p, s.total, p.user_name FROM score_totals s "
    "JOIN profiles p ON p.user_p = s.user_p "
    "WHERE s.game_id = ?1 AND s.unique_id = ?2 AND s.period = ?3 AND s.period_key = ?4 "
    "ORDER BY s.total DESC, s.updated_at ASC, s.user_p ASC LIMIT ?5";

}  // namespace webservice
