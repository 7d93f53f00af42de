/*
 * Drives the notice dialog through simulated frames, clicks and keys, and checks its callbacks as
 * well as the widgets behind them. The fixture builds a dialog in a widget world of its own for
 * each test. A test configures the dialog, opens it and runs frames so that the opening plays,
 * then reads buttons, field and texts through the fixture's accessors. The configured actions
 * record into counters and a list on the fixture, which show how often an action ran and with what
 * text.
 */
#include <gtest/gtest.h>

#include "client/ui/notice_dialog.h"
#include "client/ui/notice_motor.h"
#include "client/ui/slot.h"
#include "engine/button.h"
#include "engine/input_field.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "widget_test.h"

namespace {

class NoticeTest : public ::testing::Test {
protected:
    NoticeTest() : notice_(BuildNoticeDialog(app_.world)) {}

    // Half a second is 30 frames of 1/60 s, enough for the opening to have played, so the buttons
    // can be found and clicked afterwards.
    void OpenNow() {
        notice_.Open();
        ui_.Run(0.5f);
    }
    engine::Button& CloseButton() { return *notice_._ui.closeButton; }
    engine::Button& ConfirmButton() { return *notice_._ui.confirmButton; }
    engine::InputField& Field() { return *notice_._ui.inputField; }
    // Returned by value, so a size taken in one mode can be compared after the dialog has been
    // configured again.
    engine::Vec2 BackgroundSize() {
        return notice_._ui.backgroundImage->GetGameObject()
            .GetComponent<engine::RectTransform>()
            ->sizeDelta;
    }

    // Must stay the first member: ui_ and notice_ are bound to parts of it, and members are
    // initialised in the order of declaration.
    testsupport::WidgetWorld app_;
    testsupport::UiDriver& ui_ = app_.ui;
    NoticeMotor& notice_;
    int closes_ = 0;
    int confirms_ = 0;
    std::vector<std::string> sent_;
};

TEST_F(NoticeTest, MessageModeOffersOnlyTheButtonsThatHaveAnAction) {
    struct Case {
        bool close;
        bool confirm;
    };
    // The same dialog is configured and opened again in each round without a close between, so a
    // round also checks that nothing of the previous one is left over.
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "close " << c.close << ", confirm " << c.confirm);
        // A capturing lambda and nullptr have no common type, so the conditional needs the
        // explicit std::function. An empty function means that the button has no action.
        notice_.Configure("message", c.close ? std::function<void()>([&] { ++closes_; }) : nullptr,
                          c.confirm ? std::function<void()>([&] { ++confirms_; }) : nullptr);
        OpenNow();
        EXPECT_EQ(CloseButton().interactable, c.close);
        EXPECT_EQ(ConfirmButton().interactable, c.confirm);
        EXPECT_EQ(ui_.Shown("Notice Close Button"), c.close);
        EXPECT_EQ(ui_.Shown("Notice Confirm Button"), c.confirm);
    }
    // The last round left both buttons without an action, so they get one again before the clicks.
    notice_.Configure(
        "message", [&] { ++closes_; }, [&] { ++confirms_; });
    ui_.Click("Notice Confirm Button");
    ui_.Click("Notice Close Button");
    EXPECT_EQ(confirms_, 1);
    EXPECT_EQ(closes_, 1);
    EXPECT_TRUE(ui_.Shown("Notice Background")) << "a button never closes the dialog itself";
}

TEST_F(NoticeTest, TheDialogShowsAfterItsOpeningAndCloseRunsTheActionAfterTheClosing) {
    notice_.ConfigureTittle("Sucess");
    notice_.Configure("Lets play Ana!", nullptr, [] {});
    bool opened = false;
    notice_.Open([&] { opened = true; });
    // One frame is too short for the opening, so the content must still be hidden.
    ui_.world.Frame(testsupport::UiDriver::kFrame);
    EXPECT_FALSE(ui_.Shown("Notice Background"));
    ui_.Run(0.5f);
    EXPECT_TRUE(opened);
    ASSERT_TRUE(ui_.Shown("Notice Background"));
    EXPECT_EQ(notice_._ui.tittleText->GetText(), "Sucess");
    EXPECT_EQ(notice_._ui.descriptionText->GetText(), "Lets play Ana!");

    bool closed = false;
    // The background goes within the call, before any frame runs, while the callback waits until
    // the closing has played.
    notice_.Close([&] { closed = true; });
    EXPECT_FALSE(ui_.Shown("Notice Background")) << "the content goes at once";
    EXPECT_FALSE(closed);
    ui_.Run(0.5f);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ui_.Shown("Notice Shade"));
}

TEST_F(NoticeTest, TheConfirmFollowsTheLengthLimitsAndTheFieldRefusesMore) {
    // The longest length comes first, then the shortest: at most 5 letters, at least 3. The null
    // close action is why no close button shows.
    notice_.ConfigureInput("Choose a new nickname", CustomInputSettings(5, 3), nullptr,
                           [&](const std::string& text) { sent_.push_back(text); });
    OpenNow();
    EXPECT_FALSE(ConfirmButton().interactable) << "the player must type first";
    EXPECT_FALSE(ui_.Shown("Notice Close Button"));
    ui_.Click("Notice Field");
    struct Step {
        const char* typed;
        const char* text;
        bool usable;
    };
    // Two letters are below the minimum of 3, "c" reaches it and "e" fills the field at 5. The "f"
    // is dropped, so the text stays "abcde" and the button stays usable.
    for (Step s : {Step{"ab", "ab", false}, Step{"c", "abc", true}, Step{"d", "abcd", true},
                   Step{"e", "abcde", true}, Step{"f", "abcde", true}}) {
        SCOPED_TRACE(s.text);
        ui_.Type(s.typed);
        EXPECT_EQ(Field().GetText(), s.text);
        EXPECT_EQ(ConfirmButton().interactable, s.usable);
    }
    // Three erasures take the text from 5 letters to 2, below the minimum, so the confirm button
    // has to lock again.
    ui_.Press(engine::Key::Backspace);
    ui_.Press(engine::Key::Backspace);
    ui_.Press(engine::Key::Backspace);
    EXPECT_FALSE(ConfirmButton().interactable);
    EXPECT_TRUE(sent_.empty());
}

TEST_F(NoticeTest, ConfirmLocksTheFieldAndButtonsBeforeHandingTheTextOverOnce) {
    bool lockedDuringCallback = false;
    notice_.ConfigureInput(
        "Choose a new nickname", CustomInputSettings(12, 3), [&] { ++closes_; },
        [&](const std::string& text) {
            // Read inside the callback, because a check after the call could not tell whether the
            // lock came before or after the text was handed over.
            lockedDuringCallback =
                Field().readOnly && !ConfirmButton().interactable && !CloseButton().interactable;
            sent_.push_back(text);
        });
    OpenNow();
    ui_.Click("Notice Field");
    ui_.Type("Ana Sky");
    ui_.Press(engine::Key::Return);  // ends the edit and confirms, as a form does
    // Return has confirmed already. The click and the direct call are two further attempts, and
    // neither may add to sent_.
    ui_.Click("Notice Confirm Button");
    notice_.Confirm();
    EXPECT_EQ(sent_, std::vector<std::string>{"Ana Sky"});
    EXPECT_TRUE(lockedDuringCallback);
    ui_.Press(engine::Key::Escape);
    EXPECT_EQ(closes_, 0) << "Escape is the close button, which is locked now";

    // Another attempt is a new configuration.
    notice_.ConfigureInput(
        "Name in use, try another", CustomInputSettings(12, 3), [&] { ++closes_; },
        [&](const std::string& t) { sent_.push_back(t); });
    // Configuring again works at once, without a frame or another opening: the text is emptied and
    // the lock lifted, so Escape reaches the close action.
    EXPECT_TRUE(Field().GetText().empty());
    EXPECT_FALSE(Field().readOnly);
    ui_.Press(engine::Key::Escape);
    EXPECT_EQ(closes_, 1);
}

TEST_F(NoticeTest, MessageModeAfterTextEntryHidesTheFieldAndPutsTheBackgroundBack) {
    notice_.Configure(
        "first", [] {}, nullptr);
    engine::Vec2 message = BackgroundSize();
    notice_.ConfigureInput(
        "type", CustomInputSettings(8, 1), [] {}, [](const std::string&) {});
    OpenNow();
    EXPECT_TRUE(ui_.Shown("Notice Field"));
    // Text entry must change the size, or finding the message size again at the end would prove
    // nothing.
    EXPECT_NE(BackgroundSize(), message);
    notice_.Configure(
        "Wrong password, try another one!", [] {}, nullptr);
    ui_.Run(0.1f);
    EXPECT_FALSE(ui_.Shown("Notice Field"));
    EXPECT_EQ(BackgroundSize(), message);
    // The text action from the entry mode has to go as well as the field.
    EXPECT_FALSE(notice_.onInput);
}

TEST_F(NoticeTest, AnItemShowsItsIconAndCaptionUntilTheNextMessage) {
    SlotObject gold("ui/coin/yellow", "150 Gold");
    notice_.Configure("Reward", nullptr, [] {});
    // Adds the item to the message configured just before. The order matters, since configuring a
    // message afterwards takes the item away again.
    notice_.Configure(&gold);
    OpenNow();
    ASSERT_TRUE(ui_.Shown("Notice Item"));
    EXPECT_EQ(notice_._ui.iconText->GetText(), "150 Gold");
    ASSERT_TRUE(notice_._ui.iconImage->sprite);
    EXPECT_EQ(notice_._ui.iconImage->sprite->name, "ui/coin/yellow");
    notice_.Configure("plain", nullptr, [] {});
    ui_.Run(0.1f);
    EXPECT_FALSE(ui_.Shown("Notice Item"));
}

TEST_F(NoticeTest, HiddenButtonsStayHiddenWhateverTheConfiguration) {
    // Set before the configuration, which supplies both actions and must still not bring the
    // buttons back.
    notice_.HideButtons(ButtonsShown::Hidden);
    notice_.Configure(
        "Sucess, start loggin, please wait..", [] {}, [] {});
    OpenNow();
    EXPECT_FALSE(ui_.Shown("Notice Close Button"));
    EXPECT_FALSE(ui_.Shown("Notice Confirm Button"));
    // The buttons return without a new configuration, so the actions given while they were hidden
    // still count.
    notice_.HideButtons(ButtonsShown::Shown);
    ui_.Run(0.1f);
    EXPECT_TRUE(ui_.Shown("Notice Close Button"));
    notice_.EnableButtons(false);
    EXPECT_FALSE(CloseButton().interactable);
    EXPECT_FALSE(ConfirmButton().interactable);
}

}  // namespace
