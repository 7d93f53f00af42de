// libFuzzer entry: every way the client reads an answer of the web service, on the same bytes.
#include <string_view>

#include "client/web/php_answers.h"
#include "client/web/php_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    ClassifySignIn(answer);
    ClassifyRegistration(answer);
    ClassifyDailyReward(answer);
    ClassifyGiftCode(answer);
    ClassifyRankingList(answer);
    ClassifyVersion(answer, "1.0");
    engine::HttpResponse response;
    response.outcome = engine::HttpOutcome::Answered;
    response.status = 200;
    response.body = std::string(answer);
    ClassifyDownloadInfo(response);
    DecodePHPData(answer);
    DecodePHPRewardData(answer);
    DecodePHPSingleData(answer);
    DecodePHPCoinData(answer);
    DecodeGlobalUserInfo(answer);
    DecodeRankingList(answer);
    return 0;
}
