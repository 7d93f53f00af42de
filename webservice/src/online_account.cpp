/*
 * Validates account ids, replaces them with digests in request fields and answers the account
 * request. FormInput does the field checks for both the rewriting and the answer, and nothing here
 * keeps state between calls apart from the one-time libsodium initialisation.
 */
#include "online_account.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "form_input.h"

namespace webservice {
namespace {

// The fields whose value is an account id, in every request that names a player.
constexpr std::array<const char*, 2> kAccountFields = {"userId", "playerID"};

constexpr int kMessageError = 1;
constexpr int kMessageSuccess = 2;
constexpr int kCodeUnknown = 3;

// The HTTP status is 200 even for a refusal such as an unknown game; the outcome is in type and
// code. Malformed fields get a 400 instead.
Answer Message(int type, int code, const char* message) {
    const nlohmann::json answer = {{"id", 0}, {"code", code}, {"type", type}, {"message", message}};
    return {200, answer.dump(), "application/json; charset=utf-8"};
}

}  // namespace

bool IsAccountId(std::string_view text) {
    return text.size() >= kAccountIdMinDigits && text.size() <= kAccountIdMaxDigits &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string AccountKey(std::string_view accountId) {
    // Initialised once, on the first call, even with several threads; sodium_init returns 1 if the
    // library was ready already, hence the comparison with 0.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot be initialised");
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(accountId.data()),
                       accountId.size());
    // The extra char holds the NUL that sodium_bin2hex writes: 32 digest bytes give 64 digits in a
    // 65-byte buffer.
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data(), digest.size() * 2);
}

Endpoints::Fields WithAccountKeys(const Endpoints::Fields& fields, std::size_t maxFieldBytes) {
    Endpoints::Fields keyed = fields;
    // Checks the fields as sent, not the copy being rewritten. Apply the function once per
    // request: a second pass would hash the digests again.
    const FormInput input(fields, maxFieldBytes);
    for (const char* name : kAccountFields) {
        if (!input.Has(name) || !input.Text(name)) continue;
        const auto [first, last] = keyed.equal_range(name);
        for (auto field = first; field != last; ++field) {
            field->second = AccountKey(field->second);
        }
    }
    return keyed;
}

Answer AuthenticateAccount(const ServiceConfig& config, Store& store,
                           const Endpoints::Fields& fields) {
    const FormInput input(fields, config.maxFieldBytes);
    const auto account = input.Text("accountId");
    if (!account) return {400, account.Reason()};
    if (!IsAccountId(*account)) return {400, "not an account id: accountId"};
    const auto game = input.Int32("gameId");
    if (!game) return {400, game.Reason()};
    if (!store.GameExists(*game)) return Message(kMessageError, kCodeUnknown, "unknown game");
    return Message(kMessageSuccess, 0, "authenticated");
}

}  // namespace webservice
