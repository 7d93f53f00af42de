#include "engine/storage.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

#include "engine/check.h"

namespace engine {
namespace {
Storage* gCurrent = nullptr;
}

Storage::Storage(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)), previous_(gCurrent) {
    std::error_code error;
    std::filesystem::create_directories(dataDir_, error);
    if (error)
        spdlog::error("cannot create data folder {}: {}", dataDir_.string(), error.message());
    plain_ = std::make_unique<PlainPreferences>(dataDir_ / "prefs.json");
    encrypted_ = std::make_unique<EncryptedPreferences>(dataDir_ / "secure.dat",
                                                        dataDir_ / "secure.key", *plain_);
    gCurrent = this;
}

Storage::~Storage() {
    Flush();
    if (gCurrent == this) gCurrent = previous_;
}

void Storage::SetWriteMode(WriteMode mode) {
    encrypted_->SetWriteMode(mode);
    plain_->SetWriteMode(mode);
}

void Storage::Flush() {
    encrypted_->Flush();
    plain_->Flush();
}

Storage& Storage::Current() {
    ENGINE_CHECK(gCurrent != nullptr);
    return *gCurrent;
}

bool Storage::HasCurrent() {
    return gCurrent != nullptr;
}

std::filesystem::path DefaultDataDirectory(std::string_view app) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / app;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / app;
}

}  // namespace engine
