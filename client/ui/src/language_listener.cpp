/*
 * Passes the world's language changes on to its own onChanged callback, but only while the
 * component is enabled.
 */
#include "client/ui/language_listener.h"

#include "client/ui/language_change.h"

void LanguageListener::OnEnable() {
    listener_ = LanguageChange::Of(GetWorld()).onChanged.AddListener([this](int language) {
        if (onChanged) onChanged(language);
    });
}

void LanguageListener::OnDisable() {
    LanguageChange::Of(GetWorld()).onChanged.RemoveListener(listener_);
}
