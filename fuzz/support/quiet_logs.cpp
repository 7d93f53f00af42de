// Every fuzz target links this: the libraries log each input they refuse, and writing those
// lines would cost more than reading the inputs. A crash is reported by the sanitizers anyway.
#include <spdlog/spdlog.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}
