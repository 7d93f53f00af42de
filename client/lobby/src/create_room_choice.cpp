/*
 * Drives the room creation wizard as a chain of windows, each opened from the close callback of
 * the one before. ConfigureCSS builds the window for the current step, while OpenRoomConfig shows
 * the rules list that sits between the room form and the maps. The handlers write into roomData or
 * move an index as the player chooses, and ConnectWindow turns the indexes into records and sends
 * the request. A refusal comes back through OnCreateFail, which returns to the options with the
 * choices kept.
 */
#include "client/lobby/create_room_choice.h"

#include <spdlog/spdlog.h>

#include "base/utf8.h"
#include "client/frame/static_components.h"
#include "client/lobby/css_motor.h"
#include "client/network/network_client.h"
#include "client/records/lobby_settings.h"
#include "client/records/map_list.h"
#include "client/ui/choice_menu.h"
#include "client/ui/idioma_config.h"
#include "client/ui/notice_motor.h"
#include "join_check.h"
#include "protocol/names.h"

namespace {

// Null without a hub; callers then show an empty list or ignore the choice.
const MapList* Maps() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->mapList : nullptr;
}

// Counts code points, not bytes: "ação" is 4 letters although it takes 6 bytes in UTF-8, so it
// fits limits of 3 to 5. Both limits are inclusive and must not be negative, since the cast would
// turn them into huge numbers.
bool Fits(const std::string& text, const CustomInputSettings& limits) {
    const size_t letters = base::CountCodePoints(text);
    return letters >= static_cast<size_t>(limits.minLetters) &&
           letters <= static_cast<size_t>(limits.maxLetters);
}

// A rule or map in the choice list, named in the player's language.
template <class Record>
std::shared_ptr<const ISlot> Entry(engine::World& world, const Record& rule,
                                   const std::vector<std::string>& names) {
    // The language is read at each call, so a list built after a language change shows the new
    // names.
    return std::make_shared<SlotReference>(NameIn(names, IdiomaConfig::StoredLanguage(world)),
                                           rule.Icon());
}

// The next index of a list, wrapping round after the last.
int Next(int index, size_t count) {
    // With 3 entries, index 2 goes to (2 + 1) % 3 = 0. An empty list gives 0 instead of dividing
    // by zero.
    return count == 0 ? 0 : (index + 1) % static_cast<int>(count);
}

}  // namespace

// Copies the lists of pointers, not the records, which must therefore outlive the wizard. The
// starting indexes are taken unchecked and later used directly, so each must lie inside its list.
void CreateRoomChoice::Preset(const CreateRoomPreset& preset) {
    matchData = preset.matchData;
    characterData = preset.characterData;
    gameData = preset.gameData;
    matchIndex = preset.matchIndex;
    characterIndex = preset.characterIndex;
    gameModeIndex = preset.gameModeIndex;
    // The largest count comes first in this constructor, then the smallest. The label is filled in
    // when the form is built, because it depends on the language.
    roomNameSettings = InputSettings(preset.roomName.maxLetters, preset.roomName.minLetters);
    roomPasswordSettings =
        InputSettings(preset.roomPassword.maxLetters, preset.roomPassword.minLetters);
    roomData.gameTypeProperty = preset.gameType;
}

void CreateRoomChoice::Open() {
    step = WizardStep::RoomInfo;
    ConfigureCSS();
}

// Callers set the step first, since it alone decides which window is built. Without the form or
// the choice list nothing happens.
void CreateRoomChoice::ConfigureCSS() {
    CSSMotor* css = _css.Get();
    ChoiceMenu* choice = _choice.Get();
    if (!css || !choice) return;
    // The callbacks hold a handle instead of this, so one that runs after the wizard is destroyed
    // finds it empty and does nothing.
    const auto self = engine::HandleOf(*this);
    switch (step) {
        case WizardStep::RoomInfo: {
            // The name field starts empty each time, so the stored name is emptied with it;
            // otherwise the apply button would judge a name the player no longer sees.
            OnInputName({});
            // The number is the form's id, 1 here and 2 for the options, and the two must differ.
            // When the form is reused its first actions stay in place, so they must read the
            // wizard's state when they run rather than capture values now.
            const bool build = css->Configure(
                1,
                [self] {
                    if (self) self->_css->Close();
                },
                [self] {
                    if (self) {
                        // The next window waits for this one to finish closing.
                        self->_css->Close([self] {
                            if (self) self->OpenRoomConfig();
                        });
                    }
                });
            if (build) {
                css->ConfigureTittle(texts.Get(GetWorld(), "roomInfo"));
                roomNameSettings.name = texts.Get(GetWorld(), "roomName");
                roomPasswordSettings.name = texts.Get(GetWorld(), "roomPassword");
                css->CreateInput(
                    [self](const std::string& text) {
                        if (self) self->OnInputName(text);
                    },
                    roomNameSettings);
                css->CreateInput(
                    [self](const std::string& text) {
                        if (self) self->OnInputPassword(text);
                    },
                    roomPasswordSettings);
            }
            // Runs after the rows exist and the limits are known, for a new form and a reused one
            // alike.
            UpdateApplyButton();
            css->Open();
            break;
        }
        case WizardStep::ConfigurationAndMap: {
            const MapList* maps = Maps();
            SlotList entries;
            if (maps) {
                // Entries follow the order of the map list, because OnSelectMap uses the pressed
                // row's position as an index into that same list.
                for (const Map& map : maps->mapList) {
                    entries.push_back(Entry(GetWorld(), map, map.mapName));
                }
            }
            choice->ResetIndex();
            choice->Configure(std::move(entries), [self](int position) {
                if (self) self->OnSelectMap(position);
            });
            choice->ConfigureTittle(texts.Get(GetWorld(), "map"));
            // The first action goes back to the room rules. The second is null because pressing a
            // map's row is itself the choice, with nothing left to apply.
            choice->Configure(ChoiceMenuData(
                [self] {
                    if (!self) return;
                    self->step = WizardStep::ConfigurationAndMap;
                    self->_choice->Close([self] {
                        if (self) self->OpenRoomConfig();
                    });
                },
                nullptr));
            choice->Open();
            break;
        }
        case WizardStep::Options: {
            const bool build = css->Configure(
                2,
                [self] {
                    if (!self) return;
                    // Back means the map list, so the step has to change before the close callback
                    // calls ConfigureCSS.
                    self->step = WizardStep::ConfigurationAndMap;
                    self->roomData.useGadget = false;
                    self->roomData.canFly = true;
                    self->_css->Close([self] {
                        if (self) self->ConfigureCSS();
                    });
                },
                [self] {
                    if (self) {
                        self->_css->Close([self] {
                            if (self) self->ConnectWindow();
                        });
                    }
                });
            if (build) {
                css->ConfigureTittle(texts.Get(GetWorld(), "roomOptions"));
                css->CreateToggle(
                    [self](bool on) {
                        if (self) self->roomData.reverseTransformation = on;
                    },
                    texts.Get(GetWorld(), "reverseForm"), true);
                css->CreateToggle(
                    [self](bool on) {
                        if (self) self->roomData.ignoreAttribute = on;
                    },
                    texts.Get(GetWorld(), "ignoreAttributes"), false);
                // The row is remembered because a reused form does not create it again, and its
                // number still has to be refreshed.
                css_playerCount = engine::HandleOf(css->CreateNumerical(
                    [self](NumberStep direction, int& cell) {
                        if (self) self->OnNumerical(direction, cell);
                    },
                    texts.Get(GetWorld(), "playerCount"), roomData.playerCount));
            } else if (CSSNumerical* count = css_playerCount.Get()) {
                // A cleared row shows its default. If the form was built for a map of 8 players
                // and a map of 4 is chosen next, this puts 4 on the screen.
                count->UpdateNumerical(roomData.playerCount);
            }
            // Both forms share one apply button, and no choice here can be invalid, so it is made
            // usable outright.
            css->EnableApplyButton(true);
            css->Open();
            break;
        }
    }
}

void CreateRoomChoice::OnInputName(const std::string& text) {
    roomData.name = text;
    UpdateApplyButton();
}

void CreateRoomChoice::OnInputPassword(const std::string& text) {
    roomData.password = text;
    UpdateApplyButton();
}

void CreateRoomChoice::UpdateApplyButton() {
    // The button belongs to the options form in later steps, so a text change arriving then must
    // not alter it.
    if (step != WizardStep::RoomInfo) return;
    if (CSSMotor* css = _css.Get()) {
        css->EnableApplyButton(
            Fits(roomData.name, roomNameSettings) &&
            (roomData.password.empty() || Fits(roomData.password, roomPasswordSettings)));
    }
}

// The count lives in roomData; the cell is overwritten with it, whatever it held. With a map for 4
// players, Up at 4 and Down at 1 change nothing. Without a map the upper limit is 1.
void CreateRoomChoice::OnNumerical(NumberStep direction, int& cell) {
    const int most = roomData.map ? roomData.map->playerQuantity : 1;
    // The game server refuses a room for no player.
    if (direction == NumberStep::Up && roomData.playerCount < most) ++roomData.playerCount;
    if (direction == NumberStep::Down && roomData.playerCount > 1) --roomData.playerCount;
    cell = roomData.playerCount;
}

// This screen has no step of its own: it is reached from the room form and, going back, from the
// maps. Both of its actions therefore set the step before rebuilding. It does not open when there
// is no match kind to show.
void CreateRoomChoice::OpenRoomConfig() {
    ChoiceMenu* choice = _choice.Get();
    if (!choice || matchData.empty()) return;
    const auto self = engine::HandleOf(*this);
    const MatchProperty& match = *matchData[static_cast<size_t>(matchIndex)];
    choice->ResetIndex();
    choice->Configure(SlotList{Entry(GetWorld(), match, match.matchMode)}, [self](int row) {
        if (self) self->OnSelect(row);
    });
    choice->ConfigureTittle(texts.Get(GetWorld(), "roomConfig"));
    choice->Configure(ChoiceMenuData(
        [self] {
            if (!self) return;
            self->step = WizardStep::RoomInfo;
            self->CloseChoiceThenBuild();
        },
        [self] {
            if (!self) return;
            // Checks the chosen rules before the maps are shown, so the player does not go on to
            // ask for a room their fighter may not enter. An empty list passes null rather than
            // being indexed. A refusal is only logged, and the list stays open for another choice.
            const std::string refusal = JoinRefusal(
                self->characterData.empty() ? nullptr : self->characterData[self->characterIndex],
                self->gameData.empty() ? nullptr : self->gameData[self->gameModeIndex]);
            if (!refusal.empty()) {
                spdlog::info("the room's rules refuse the fighter: {}", refusal);
                return;
            }
            self->step = WizardStep::ConfigurationAndMap;
            self->CloseChoiceThenBuild();
        }));
    choice->Open();
}

// A press moves that row's index on and redraws the one row in place, so the window need not be
// rebuilt. The index is the whole selection until ConnectWindow reads it.
void CreateRoomChoice::OnSelect(int row) {
    ChoiceMenu* choice = _choice.Get();
    if (row == 0 && !matchData.empty()) {
        matchIndex = Next(matchIndex, matchData.size());
        const MatchProperty& match = *matchData[static_cast<size_t>(matchIndex)];
        if (choice) choice->UpdateSingle(*Entry(GetWorld(), match, match.matchMode), 0);
    } else if (row == 1 && !characterData.empty()) {
        characterIndex = Next(characterIndex, characterData.size());
        const CharacterType& type = *characterData[static_cast<size_t>(characterIndex)];
        if (choice) choice->UpdateSingle(*Entry(GetWorld(), type, type.characterType), 1);
    } else if (row == 2 && !gameData.empty()) {
        gameModeIndex = Next(gameModeIndex, gameData.size());
        const GameMode& mode = *gameData[static_cast<size_t>(gameModeIndex)];
        if (choice) choice->UpdateSingle(*Entry(GetWorld(), mode, mode.gameMode), 2);
    }
}

void CreateRoomChoice::OnSelectMap(int position) {
    const MapList* maps = Maps();
    const Map* map = maps ? maps->GetData(static_cast<size_t>(position)) : nullptr;
    if (!map) return;
    roomData.map = map;
    // Starts from the new map's full count, so a number picked for an earlier map cannot exceed
    // this one: after 8 on a large map, choosing a map for 4 gives 4.
    roomData.playerCount = map->playerQuantity;
    step = WizardStep::Options;
    CloseChoiceThenBuild();
}

// The step must already be the new one, because ConfigureCSS reads it only once the list has
// closed.
void CreateRoomChoice::CloseChoiceThenBuild() {
    if (ChoiceMenu* choice = _choice.Get()) {
        choice->Close([self = engine::HandleOf(*this)] {
            if (self) self->ConfigureCSS();
        });
    }
}

void CreateRoomChoice::ConnectWindow() {
    NoticeMotor* notice = _noticeMotor.Get();
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkClient* client = hub ? hub->networkClient.Get() : nullptr;
    // One request at a time: the answer loads the arena or brings the options back.
    if (!notice || !client || creating_ || matchData.empty() || characterData.empty() ||
        gameData.empty()) {
        return;
    }
    // OnCreateFail is what clears this flag, so further calls are ignored until a refusal arrives.
    creating_ = true;
    // The indexes become records here, at the last moment, so a second attempt after a refusal
    // picks up whatever was changed in between.
    roomData.matchProperty = matchData[static_cast<size_t>(matchIndex)];
    roomData.gameModeProperty = gameData[static_cast<size_t>(gameModeIndex)];
    roomData.characterProperty = characterData[static_cast<size_t>(characterIndex)];
    notice->ConfigureTittle(texts.Get(GetWorld(), "createRoomTitle"));
    // No action is attached while the request is under way; a refusal closes the notice from
    // OnCreateFail.
    notice->Configure(texts.Get(GetWorld(), "connectingOnRoom"), nullptr, nullptr);
    // The request is sent once the notice is open, so a quick refusal does not try to close a
    // window still opening. The hub and client are looked up again because time has passed since
    // the check above.
    notice->Open([self = engine::HandleOf(*this)] {
        StaticComponents* h = StaticComponents::instance.Get();
        NetworkClient* c = h ? h->networkClient.Get() : nullptr;
        if (!self || !c) return;
        c->CreateRoom(self->roomData, [self](const std::string& code) {
            if (self) self->OnCreateFail(code);
        });
    });
}

void CreateRoomChoice::OnCreateFail(const std::string& code) {
    NoticeMotor* notice = _noticeMotor.Get();
    // Cleared before the dialog is checked, so a missing dialog does not block the next attempt.
    creating_ = false;
    if (!notice) return;
    // A code other than these three falls through to the general "roomNotCreated" text.
    const char* key = code == protocol::kInvalidRoom       ? "invalidRoom"
                      : code == protocol::kNoRoomSlots     ? "noRoomSlots"
                      : code == protocol::kRoomUnavailable ? "roomUnavailable"
                                                           : "roomNotCreated";
    const auto self = engine::HandleOf(*this);
    const std::string message = texts.Get(GetWorld(), key);
    // The same dialog shows both the waiting message and the error, so it has to close before it
    // is filled with the new text and opened again.
    notice->Close([self, message] {
        if (!self) return;
        NoticeMotor* n = self->_noticeMotor.Get();
        if (!n) return;
        n->ConfigureTittle(self->texts.Get(self->GetWorld(), "errorTitle"));
        n->Configure(
            message,
            [self] {
                if (!self) return;
                // Back to the options, where the room can be changed and asked for again.
                self->_noticeMotor->Close([self] {
                    if (!self) return;
                    self->step = WizardStep::Options;
                    self->ConfigureCSS();
                });
            },
            nullptr);
        n->Open();
    });
}
