/*
 * Picks the first scene: the consent scene until a non-zero answer is stored, then the start
 * scene.
 */
#include "client/frame/loading.h"

#include "engine/storage.h"
#include "engine/world.h"

void loading::Start() {
    int answered = GetWorld().Service<engine::Storage>().Plain().GetInt("result_gdpr", 0);
    if (answered != 0) {
        GetWorld().LoadScene(kStartSceneIndex);
    } else {
        GetWorld().LoadScene(kConsentScene);
    }
}
