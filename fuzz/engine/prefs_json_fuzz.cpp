// libFuzzer entry: reading any prefs.json, then writing to the store it gave and reading that
// back. Whatever the file held, the store must come up and keep what is set in it afterwards.
#include <cstdlib>

#include "engine/plain_preferences.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = fuzz_support::EmptyScratchFolder() / "prefs.json";
    fuzz_support::WriteBytes(path, data, size);
    engine::PlainPreferences prefs(path);
    prefs.SetString("fuzz.check", "kept");
    if (prefs.LastWriteSucceeded()) {
        engine::PlainPreferences again(path);
        if (again.GetString("fuzz.check") != "kept") {
            std::abort();
        }
    }
    return 0;
}
