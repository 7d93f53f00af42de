/*
 * Hands out the shared authored content and the game configuration record inside it.
 */
#include "lobby_content.h"

#include "support/test_data_dir.h"

namespace lobby_test {

const content::ContentSet& LobbyContent() {
    return testsupport::AuthoredContent();
}

const ConfiguracaoKavo& AuthoredGame() {
    return LobbyContent().configuracaoKavo;
}

}  // namespace lobby_test
