// The room creation wizard of the main menu. It alternates between the form window and the
// choice-list window: room name and password, the match kind ("Room Config"), the map, the
// options; then it asks the game server for the room. Closing goes one step back. The player
// count offered is always one the chosen map allows.
#pragma once

#include <string>
#include <vector>

#include "client/records/create_room_data.h"
#include "client/ui/input_settings.h"
#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

class ChoiceMenu;
class CSSMotor;
class CSSNumerical;
class NoticeMotor;
struct CreateRoomPreset;
enum class NumberStep;

enum class WizardStep { RoomInfo = 0, ConfigurationAndMap = 1, Options = 2 };

class CreateRoomChoice : public engine::Component {
public:
    engine::Handle<NoticeMotor> _noticeMotor;
    engine::Handle<CSSMotor> _css;
    engine::Handle<ChoiceMenu> _choice;
    std::vector<const MatchProperty*> matchData;
    std::vector<const CharacterType*> characterData;
    std::vector<const GameMode*> gameData;
    int matchIndex = 0;
    int characterIndex = 0;
    int gameModeIndex = 0;
    InputSettings roomNameSettings;
    // An empty password makes an open room; a typed one must fit these limits.
    InputSettings roomPasswordSettings;
    CreateRoomData roomData;
    WizardStep step = WizardStep::RoomInfo;
    engine::Handle<CSSNumerical> css_playerCount;
    TextTable texts;

    // Takes the authored choices and the starting record.
    void Preset(const CreateRoomPreset& preset);
    // Starts at the room info form.
    void Open();
    void ConfigureCSS();
    void OnInputName(const std::string& text);
    void OnInputPassword(const std::string& text);
    // From 1 to the map's most players.
    void OnNumerical(NumberStep direction, int& cell);
    // A row of "Room Config": the next choice of that row's list, wrapping round.
    void OnSelect(int row);
    void OnSelectMap(int position);
    void ConnectWindow();
    void OnCreateFail(const std::string& code);

private:
    void OpenRoomConfig();
    void UpdateApplyButton();
    // Closes the choice list, then builds the current step.
    void CloseChoiceThenBuild();

    bool creating_ = false;
};
