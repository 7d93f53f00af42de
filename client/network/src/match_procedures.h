// The procedures the server calls on the objects of a room, by the kind of their view; each
// handler finds its component on the view's object.
#pragma once

#include "protocol/procedure_table.h"

namespace engine {
class GameObject;
}

using MatchProcedureTable =
    protocol::ProcedureTable<protocol::Direction::ToClient, engine::GameObject&>;

void AddRoomProcedures(MatchProcedureTable& table);
void AddFighterProcedures(MatchProcedureTable& table);
void AddChatProcedures(MatchProcedureTable& table);
