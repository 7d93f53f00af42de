#pragma once

#include <map>
#include <string>

#include "ranking_answers.h"
#include "webservice/config.h"
#include "webservice/store.h"

namespace webservice {

struct Answer {
    int status = 200;
    std::string body;
    const char* contentType = "text/plain; charset=utf-8";
};

// One operation per request the game sends; each checks its fields and asks the store.
class Endpoints {
public:
    using Fields = std::multimap<std::string, std::string>;

    Endpoints(const ServiceConfig& config, Store& store);

    Answer SignIn(const Fields& fields);
    Answer Register(const Fields& fields);
    Answer DailyReward(const Fields& fields);
    Answer GiftCode(const Fields& fields);
    Answer RankingList(const Fields& fields);
    Answer RankingScore(const Fields& fields);
    Answer Version(const Fields& fields);
    Answer StartupInfo(const Fields& fields);
    Answer LeaveClan(const Fields& fields);
    Answer PrivacyPolicy(const Fields& fields);
    Answer Health();

private:
    Answer ConfiguredText(const Fields& fields, TextKey key);

    const ServiceConfig& config_;
    Store& store_;
    RankingAnswers rankingAnswers_;
};

// Rewrites every "null" inside the JSON text as "n\u0075ll" (the same string once decoded), so
// that a profile whose texts contain those letters is not mistaken for the unknown-player answer.
std::string HideNullWord(std::string json);

}  // namespace webservice
