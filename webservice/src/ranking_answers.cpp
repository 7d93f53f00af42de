#include "ranking_answers.h"

namespace webservice {

std::optional<std::string> RankingAnswers::Find(const std::string& key, Ticket& ticket) {
    std::lock_guard lock(mutex_);
    const auto found = lists_.find(key);
    if (found != lists_.end()) {
        return found->second;
    }
    ticket = {key, generation_};
    return std::nullopt;
}

void RankingAnswers::Keep(Ticket ticket, const std::string& answer) {
    std::lock_guard lock(mutex_);
    if (ticket.generation != generation_) {
        return;
    }
    // Ranking ids come from requests: past the bound the lists start afresh rather than grow.
    if (lists_.size() >= maxLists_ && !lists_.contains(ticket.key)) {
        lists_.clear();
    }
    lists_[std::move(ticket.key)] = answer;
}

void RankingAnswers::ScoreAdded() {
    std::lock_guard lock(mutex_);
    ++generation_;
    lists_.clear();
}

}  // namespace webservice
