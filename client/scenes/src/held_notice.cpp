/*
 * Shows the notice waiting on the hub, then runs the follow-up after the dialog closes, or at once
 * if there is nothing to show.
 */
#include "held_notice.h"

#include <utility>

#include "client/frame/static_components.h"
#include "client/ui/notice_motor.h"

void HeldNotice::Start() {
    StaticComponents* hub = StaticComponents::instance.Get();
    NoticeMotor* dialog = notice.Get();
    if (!hub || !hub->pendingNotice || !dialog) {
        if (then) then();
        return;
    }
    PendingNotice held = std::move(*hub->pendingNotice);
    // Cleared before the dialog opens, so the next scene does not show it again.
    hub->pendingNotice.reset();
    dialog->ConfigureTittle(held.title);
    dialog->Configure(
        held.message,
        [self = engine::HandleOf(*this)] {
            NoticeMotor* shown = self ? self->notice.Get() : nullptr;
            if (!shown) return;
            // Stops a second press while the dialog closes.
            shown->EnableButtons(false);
            shown->Close([self] {
                if (self && self->then) self->then();
            });
        },
        nullptr);
    dialog->Open();
}
