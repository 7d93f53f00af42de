/*
 * Exercises the arena chat at its two ends: the text its labels show and the lines that reach the
 * room. UpdateLog and UpdateChat fill two separate bounded lists, while OnFinish takes a typed
 * line and passes it to the room without adding it to the chat list. The last test drives the same
 * path from the keyboard, so it depends on world frames running between a change of input and the
 * check that follows.
 */
#include <gtest/gtest.h>

#include "client/arena/arena_chat.h"
#include "engine/input.h"
#include "engine/text.h"
#include "match_rewards_fixture.h"

namespace match_rewards_test {
namespace {

std::vector<std::string> Shown(const std::vector<engine::Handle<engine::Text>>& labels) {
    std::vector<std::string> texts;
    texts.reserve(labels.size());
    for (const auto& label : labels) {
        texts.push_back(label->GetText());
    }
    return texts;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST_F(MatchRewardsTest, EachListKeepsItsNewestLinesOldestFirst) {
    struct Case {
        const char* what;
        void (ArenaChat::*update)(const std::string&);
        std::deque<std::string> ArenaChat::*lines;
        std::vector<engine::Handle<engine::Text>> ArenaChat::*labels;
        std::size_t capacity;
    };
    const Case cases[] = {
        {"log", &ArenaChat::UpdateLog, &ArenaChat::messageList, &ArenaChat::messageUIList, 3},
        {"chat", &ArenaChat::UpdateChat, &ArenaChat::messageChatList, &ArenaChat::messageChatUIList,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The label count has to equal the capacity, since the expected texts below are compared
        // with the whole row of labels.
        ASSERT_EQ((chat->*c.labels).size(), c.capacity);
        (chat->*c.update)("first");
        // Labels without a line yet show an empty string, and the first line lands in label 0.
        std::vector<std::string> expected(c.capacity, "");
        expected[0] = "first";
        EXPECT_EQ(Shown(chat->*c.labels), expected);

        for (std::size_t i = 2; i <= c.capacity + 1; ++i) {
            (chat->*c.update)("line " + std::to_string(i));
        }
        // The line after a full list pushes the first out.
        ASSERT_EQ((chat->*c.lines).size(), c.capacity);
        for (std::size_t i = 0; i < c.capacity; ++i) {
            expected[i] = "line " + std::to_string(i + 2);
        }
        EXPECT_EQ(std::vector<std::string>((chat->*c.lines).begin(), (chat->*c.lines).end()),
                  expected);
        EXPECT_EQ(Shown(chat->*c.labels), expected);
    }
    // Neither list touches the other.
    EXPECT_EQ(chat->messageList.back(), "line 4");
    EXPECT_EQ(chat->messageChatList.back(), "line 6");
}

TEST_F(MatchRewardsTest, ATypedLineIsCheckedAndCutToFortyCharactersBeforeItGoes) {
    struct Case {
        std::string typed;
        std::vector<std::string> sent;
    };
    // Both rows containing "size" expect nothing sent, as does the empty line. The last row types
    // 50 characters and expects 20 pairs, which is 40 characters.
    const Case cases[] = {
        {"", {}},
        {"what size is the map", {}},
        {"size", {}},
        {"gg", {"gg"}},
        {Repeat("a", 40), {Repeat("a", 40)}},
        {Repeat("a", 40) + "b", {Repeat("a", 40)}},
        // Characters, not bytes: each of these takes two or three.
        {Repeat("é", 41), {Repeat("é", 40)}},
        {Repeat("日本", 25), {Repeat("日本", 20)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The room outlives each row, so lines sent by the previous one would otherwise be
        // compared again.
        room.sent.clear();
        chat->OnFinish(c.typed);
        EXPECT_EQ(room.sent, c.sent);
    }
    // Shown only once the server relays it back.
    EXPECT_TRUE(chat->messageChatList.empty());

    // The chat asks for its room through a callable, so replacing it with one that returns null
    // plays the time before a room exists. The typed line is then dropped.
    chat->room = [] { return static_cast<IRoomRequests*>(nullptr); };
    room.sent.clear();
    chat->OnFinish("before the room exists");
    EXPECT_TRUE(room.sent.empty());
}

TEST_F(MatchRewardsTest, TheChatKeyOpensTheKeyboardAndReturnSendsWhatWasTyped) {
    // Holds the key for one frame and releases it for another, so the next press starts from a key
    // that is up.
    auto press = [&](engine::Key key) {
        world.GetInput().SetKey(key, true);
        world.Frame(kFrame);
        world.GetInput().SetKey(key, false);
        world.Frame(kFrame);
    };
    engine::Text& typing = *chat->typingLine;
    EXPECT_FALSE(
        typing.GetGameObject().GetTransform().Parent()->GetGameObject().ActiveInHierarchy());

    ASSERT_FALSE(content.hud.chat.openKeys.empty());
    const engine::Key open = content.hud.chat.openKeys.front();
    press(open);
    ASSERT_TRUE(chat->IsChatOpened());
    world.GetInput().AppendText("gg wp");
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_TRUE(typing.GetGameObject().ActiveInHierarchy());
    // The trailing underscore belongs to the display only; the line sent below is "gg wp" without
    // it.
    EXPECT_EQ(typing.GetText(), "gg wp_");

    press(engine::Key::Return);
    EXPECT_EQ(room.sent, std::vector<std::string>{"gg wp"});
    // The Return that closed the keyboard does not open it again.
    EXPECT_FALSE(chat->IsChatOpened());
    EXPECT_FALSE(typing.GetGameObject().ActiveInHierarchy());

    // Escape closes it without sending.
    press(open);
    ASSERT_TRUE(chat->IsChatOpened());
    world.GetInput().AppendText("never mind");
    world.Frame(kFrame);
    press(engine::Key::Escape);
    EXPECT_FALSE(chat->IsChatOpened());
    // The list was not cleared after "gg wp", so a count of one means Escape added nothing.
    EXPECT_EQ(room.sent.size(), 1u);
}

}  // namespace
}  // namespace match_rewards_test
