/*
 * Checks that finding and overriding a form field both need the exact name, letter case included,
 * and stop at the first match.
 */
#include <gtest/gtest.h>

#include "client/web/php_form.h"
#include "log_capture.h"

namespace {

PHPForm SignInForm() {
    PHPForm form;
    // The name userId appears twice, so a lookup that took the last match would return "second".
    form.Data = {{"userId", "configured"}, {"gameId", "1"}, {"userId", "second"}};
    return form;
}

TEST(PHPFormTest, GetDataFindsTheFirstFieldByExactName) {
    PHPForm form = SignInForm();
    ASSERT_NE(form.GetData("userId"), nullptr);
    EXPECT_EQ(form.GetData("userId")->Value, "configured");
    EXPECT_EQ(form.GetData("userid"), nullptr);
    EXPECT_EQ(form.GetData("missing"), nullptr);
    EXPECT_TRUE(PHPForm().Data.empty());
}

TEST(PHPFormTest, OverrideValueChangesOneFieldOrLogsParamNotFound) {
    LogCapture log;
    PHPForm form = SignInForm();
    form.OverrideValue("userId", "player");
    EXPECT_EQ(form.Data[0].Value, "player");
    EXPECT_EQ(form.Data[2].Value, "second");
    EXPECT_TRUE(log.Lines().empty());

    // A miss logs one line and adds no field, so the form still has three.
    form.OverrideValue("UserId", "other");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "param not found");
    EXPECT_EQ(form.Data[0].Value, "player");
    EXPECT_EQ(form.Data[1].Value, "1");
    EXPECT_EQ(form.Data.size(), 3u);
}

}  // namespace
