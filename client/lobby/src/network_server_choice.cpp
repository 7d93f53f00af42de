/*
 * Lets the player pick a game server and keeps the online buttons in step with the connection.
 * PlayOrConnect and Open both prepare the choice menu through ConfigureWindow, which stores what a
 * successful connection should do. OnSelect then starts the attempt, and its outcome either closes
 * the menu or unlocks it for another try.
 */
#include "client/lobby/network_server_choice.h"

#include <spdlog/spdlog.h>

#include "client/frame/static_components.h"
#include "client/network/network_client.h"
#include "client/records/configuracao_kavo.h"
#include "client/ui/choice_menu.h"
#include "engine/button.h"

// The client outlives scene loads, so a connection may already be up when this screen starts.
void NetworkServerChoice::Start() {
    NetworkClient* client = Client();
    SetOnlineButtons(client && client->isConnected);
}

// When offline, onPlayOptions is passed on as the step after connecting, so the player reaches the
// options without pressing again.
void NetworkServerChoice::PlayOrConnect() {
    NetworkClient* client = Client();
    if (client && client->isConnected) {
        if (onPlayOptions) onPlayOptions();
        return;
    }
    ConfigureWindow(onPlayOptions);
    if (ChoiceMenu* choice = _choice.Get()) choice->Open();
}

// Works as a switch: with a connection up it disconnects and shows no menu.
void NetworkServerChoice::Open() {
    NetworkClient* client = Client();
    if (client && client->isConnected) {
        client->DisconnectFromServer();
        SetOnlineButtons(false);
        return;
    }
    ConfigureWindow({});
    if (ChoiceMenu* choice = _choice.Get()) choice->Open();
}

void NetworkServerChoice::Close(std::function<void()> onClosed) {
    if (ChoiceMenu* choice = _choice.Get()) choice->Close(std::move(onClosed));
}

void NetworkServerChoice::ConfigureWindow(std::function<void()> onConnected) {
    ChoiceMenu* choice = _choice.Get();
    const ConfiguracaoKavo* game = Game();
    if (!choice || !game) return;
    const auto self = engine::HandleOf(*this);
    choice->ResetIndex();
    choice->Configure(SlotsOf(game->hostConfig), [self](int position) {
        if (self) self->OnSelect(position);
    });
    choice->ConfigureTittle(texts.Get(GetWorld(), "serverTitle"));
    choice->Configure(ChoiceMenuData(
        [self] {
            if (self) self->Close();
        },
        nullptr));
    // Stored rather than run: OnSelect calls whatever is stored when the server accepts.
    // onConnected goes to Close, so it follows the closing of the menu; an empty one means nothing
    // follows.
    onConnectSucess = [self, onConnected = std::move(onConnected)] {
        if (!self) return;
        self->SetOnlineButtons(true);
        if (ChoiceMenu* menu = self->_choice.Get()) menu->Feedback({});
        self->Close(onConnected);
    };
    // A successful attempt leaves the menu's buttons disabled, so they must be enabled again
    // before its next use.
    Reset({});
}

void NetworkServerChoice::OnSelect(int position) {
    const ConfiguracaoKavo* game = Game();
    NetworkClient* client = Client();
    const HostConfig* entry = game ? game->GetHostConfig(position) : nullptr;
    if (!entry || !client) return;
    // A region of several hosts cannot be chosen: which one to take is not said.
    if (entry->hostList.size() != 1) {
        spdlog::warn("server \"{}\" has {} hosts; only a server of one host can be chosen",
                     entry->country, entry->hostList.size());
        return;
    }
    ChoiceMenu* choice = _choice.Get();
    // Locked while the attempt runs, so that no second server is chosen and the menu is not closed
    // under it. OnConnectFail unlocks it.
    if (choice) {
        choice->Feedback(texts.Get(GetWorld(), "connecting"));
        choice->EnableButtons(false);
        choice->EnableCloseButton(false);
    }
    const auto self = engine::HandleOf(*this);
    client->Connect(
        entry->hostList.front(),
        [self] {
            if (self && self->onConnectSucess) self->onConnectSucess();
        },
        [self] {
            if (self) self->OnConnectFail();
        });
}

// The menu stays open with the message, ready for another choice.
void NetworkServerChoice::OnConnectFail() {
    Reset(texts.Get(GetWorld(), "connectFailed"));
}

void NetworkServerChoice::Reset(const std::string& feedback) {
    ChoiceMenu* choice = _choice.Get();
    if (!choice) return;
    choice->Feedback(feedback);
    choice->EnableButtons(true);
    choice->EnableCloseButton(true);
}

void NetworkServerChoice::SetOnlineButtons(bool usable) {
    for (const auto& button : _ui.onlinebutton) {
        if (engine::Button* b = button.Get()) b->interactable = usable;
    }
}

NetworkClient* NetworkServerChoice::Client() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->networkClient.Get() : nullptr;
}

const ConfiguracaoKavo* NetworkServerChoice::Game() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->configuracaoKavo : nullptr;
}
