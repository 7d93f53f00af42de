// Game-server addresses given on the command line as HOST:PORT.
#pragma once

#include <string_view>

#include "base/result.h"
#include "client/records/configuracao_kavo.h"

// "HOST:PORT": a host name or IPv4 address, and a port from 1 to 65535.
base::Result<Host> ParseHostAndPort(std::string_view text);

// The server choice then offers that one server, named by its address.
void OverrideGameServer(ConfiguracaoKavo& game, const Host& host);
