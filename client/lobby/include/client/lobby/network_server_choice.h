// The server window of the main menu: lists the authored game servers and connects to the one
// chosen through the lobby client. It also serves the menu's play button (connect first when
// needed, then open the play options) and its connect/disconnect control, and keeps the menu's
// online buttons usable only while connected.
#pragma once

#include <functional>
#include <vector>

#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

class ChoiceMenu;
class ConfiguracaoKavo;
class NetworkClient;

namespace engine {
class Button;
}

class NetworkServerChoice : public engine::Component {
public:
    struct UI {
        // The menu buttons that need a connection.
        std::vector<engine::Handle<engine::Button>> onlinebutton;
    };

    UI _ui;
    engine::Handle<ChoiceMenu> _choice;
    std::function<void()> onConnectSucess;
    // The main menu's play options, opened once connected by the play button.
    std::function<void()> onPlayOptions;
    TextTable texts;

    // Connected: the play options at once. Otherwise the window, which opens them once
    // connected.
    void PlayOrConnect();
    // Connected: disconnects, and the online buttons go grey. Otherwise the window, which
    // simply closes once connected.
    void Open();
    void Close(std::function<void()> onClosed = {});
    // A row of the list: connects to that server's host.
    void OnSelect(int position);
    void OnConnectFail();

protected:
    void Start() override;

private:
    void ConfigureWindow(std::function<void()> onConnected);
    // The list and the close button usable again, with this feedback line.
    void Reset(const std::string& feedback);
    void SetOnlineButtons(bool usable);
    NetworkClient* Client() const;
    const ConfiguracaoKavo* Game() const;
};
