// The web service's host and port given on the command line for one run.
#pragma once

#include <string>

#include "client/records/configuracao_kavo.h"

// Every web address of the game identity (the version request's too) on that host and port,
// each keeping its scheme, path and query.
void OverrideWebHost(ConfiguracaoKavo& game, const Host& host);

// The address on that host and port; an address without "scheme://" is left as it is.
std::string WithHost(const std::string& address, const Host& host);
