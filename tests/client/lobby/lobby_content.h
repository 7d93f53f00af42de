// The authored content, loaded once per test program. Apart from the fixture so that the
// notice dialog's header and the content's records never meet in one file.
#pragma once

#include "client/records/configuracao_kavo.h"

namespace content {
struct ContentSet;
}

namespace lobby_test {

const content::ContentSet& LobbyContent();
const ConfiguracaoKavo& AuthoredGame();

}  // namespace lobby_test
