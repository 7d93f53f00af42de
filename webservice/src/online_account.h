// The player's online account: a random id of at least 128 bits that the game draws once and
// keeps in its encrypted store. Whoever holds the id is the account, so the service treats it
// as a secret: it checks its form, never logs it, and keeps only a digest of it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "endpoints.h"

namespace webservice {

// An account id is 32 to 64 lowercase hexadecimal digits (128 to 256 bits).
inline constexpr std::size_t kAccountIdMinDigits = 32;
inline constexpr std::size_t kAccountIdMaxDigits = 64;
bool IsAccountId(std::string_view text);

// What the store keeps in place of an account id: its SHA-256, in lowercase hex.
std::string AccountKey(std::string_view accountId);

// The request's fields with every account id ("userId", "playerID") replaced by its store
// key. A value that would fail its field's checks is left as sent, so that the endpoint
// refuses it with the usual reason.
Endpoints::Fields WithAccountKeys(const Endpoints::Fields& fields, std::size_t maxFieldBytes);

// POST /account: "accountId", "gameId". A well-formed id is the account: the answer says the
// game may use it (PHPData type 2), or that the game is unknown (type 1, code 3).
Answer AuthenticateAccount(const ServiceConfig& config, Store& store,
                           const Endpoints::Fields& fields);

}  // namespace webservice
