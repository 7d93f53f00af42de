#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace webservice {

// The ranking lists answered since the last score, kept as their answer texts: a list is the
// service's most requested answer and changes only when a score is added. A list read while a
// score was being added is never kept past that score, so nobody who got "ok" for a score reads
// a list without it.
class RankingAnswers {
public:
    // What a lookup hands to Keep, so that an answer read before a score is never kept after it.
    struct Ticket {
        std::string key;
        std::uint64_t generation = 0;
    };

    explicit RankingAnswers(std::size_t maxLists) : maxLists_(maxLists) {}

    // The answer kept for `key`, or the ticket to keep one under once it is read.
    std::optional<std::string> Find(const std::string& key, Ticket& ticket);
    void Keep(Ticket ticket, const std::string& answer);
    // A score was committed: every list kept so far may be out of date.
    void ScoreAdded();

private:
    std::size_t maxLists_;
    std::mutex mutex_;
    std::uint64_t generation_ = 0;
    std::unordered_map<std::string, std::string> lists_;
};

}  // namespace webservice
