// artgen: draws the game's atlases, animator controllers and sounds from assets/art.
#include <CLI/CLI.hpp>

#include <iostream>
#include <thread>

#include "artgen/art_build.h"
#include "artgen/sound_build.h"
#include "base/build_info.h"
#include "base/program_main.h"

namespace {

// Exit codes: 0 for success, 1 when loading, drawing or writing fails, 2 when no output was asked
// for.
int Run(int argc, char** argv) {
    CLI::App app{"Draws Skyfray's sprite atlases, animator controllers and sounds"};
    app.set_version_flag("--version", base::VersionLine("artgen"));
    std::string assets;
    std::string out;
    std::string soundOut;
    std::string contactSheet;
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is the
    // default.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--assets", assets, "folder of the art descriptions (assets/art)")->required();
    app.add_option("--out", out, "write atlases, controllers and index.json here");
    app.add_option("--sound-out", soundOut, "write the synthesised sounds here");
    app.add_option("--contact-sheet", contactSheet, "write one PNG showing the whole set");
    app.add_option("--threads", threads, "drawing threads");
    // This macro returns from Run by itself on a bad command line, and also for --help and
    // --version.
    CLI11_PARSE(app, argc, argv);
    if (out.empty() && soundOut.empty() && contactSheet.empty()) {
        std::cerr << "artgen: nothing to do: give --out, --sound-out or --contact-sheet\n";
        return 2;
    }
    // Loading reports failure through its result, while the later steps can also throw, hence the
    // two ways of handling errors.
    const auto art = artgen::LoadDescriptions(assets);
    if (!art.Ok()) {
        std::cerr << "artgen: " << art.Reason() << '\n';
        return 1;
    }
    try {
        // Sounds need no drawn art, so asking for --sound-out alone skips the drawing below.
        if (!soundOut.empty()) {
            artgen::WriteSounds(art.Value(), soundOut);
        }
        if (!out.empty() || !contactSheet.empty()) {
            // The set is drawn once and serves both the atlases and the contact sheet.
            const artgen::ArtSet set = artgen::DrawArt(art.Value(), threads);
            if (!out.empty()) {
                artgen::WriteArt(set, out, threads);
            }
            if (!contactSheet.empty() &&
                !artgen::DrawContactSheet(art.Value(), set).WritePng(contactSheet)) {
                std::cerr << "artgen: cannot write " << contactSheet << '\n';
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "artgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return base::RunProgram("artgen", argc, argv, Run);
}
