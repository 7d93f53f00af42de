// skyfray-content: loads every authored data file and reports each broken reference.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "base/build_info.h"
#include "base/program_main.h"
#include "client/content/content_check.h"
#include "client/content/content_loader.h"

namespace {

// The built art: an explicit folder, the installed one beside the program, or the build
// tree's.
std::vector<std::filesystem::path> ArtCandidates(const std::string& artDir) {
    // An explicit folder is the sole candidate: if it holds no art, the installed and built
    // folders are not tried in its place.
    if (!artDir.empty()) return {artDir};
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // A program at /opt/x/bin/skyfray-content looks in /opt/x/share/skyfray/art. When the link
    // cannot be read, this candidate is left out.
    if (!error) candidates.push_back(exe.parent_path().parent_path() / "share" / "skyfray" / "art");
    candidates.emplace_back(SKYFRAY_BUILD_ART_DIR);
    return candidates;
}

// Gathers the issues of data and art in one list, prints them all, and returns 1 if there is at
// least one, otherwise 0.
int Check(const std::string& dataDir, const std::string& artDir) {
    content::LoadResult result = content::LoadContent(dataDir);
    std::vector<content::ContentIssue> issues = std::move(result.issues);

    std::optional<content::ArtCatalogue> art;
    std::filesystem::path artFound;
    for (const auto& candidate : ArtCandidates(artDir)) {
        // The first candidate that loads wins. The loader gets the same issue list, so what it
        // finds is reported with the data's issues.
        art = content::LoadArtCatalogue(candidate, issues);
        if (art) {
            artFound = candidate;
            break;
        }
    }
    // The cross-check needs both sides; if either did not load, it is skipped and the issues found
    // so far are still printed.
    if (art && result.content) {
        for (auto& issue : content::CheckArt(*result.content, *art)) {
            issues.push_back(std::move(issue));
        }
    }

    for (const auto& issue : issues) {
        std::cout << issue.ToString() << "\n";
    }
    if (art) {
        std::cout << fmt::format("art: {} sprites, {} controllers from {}\n", art->sprites.size(),
                                 art->controllers.size(), artFound.string());
    } else {
        std::cout << "art: not checked, no built art (*.atlas.json) found\n";
    }
    if (result.content) std::cout << "loaded: " << content::Summary(*result.content) << "\n";
    if (!issues.empty()) {
        std::cout << fmt::format("{} issue{} in {}\n", issues.size(), issues.size() == 1 ? "" : "s",
                                 dataDir);
        return 1;
    }
    std::cout << "ok: " << dataDir << "\n";
    return 0;
}

int Run(int argc, char** argv) {
    CLI::App cli{"Skyfray content checker"};
    cli.set_version_flag("--version", base::VersionLine("skyfray-content"));
    // Running the tool without a subcommand is a usage error and not an empty success.
    cli.require_subcommand(1);
    std::string dataDir = SKYFRAY_SOURCE_DATA_DIR;
    std::string artDir;
    CLI::App* check =
        cli.add_subcommand("check", "Load every data file and report broken references");
    check->add_option("DIR", dataDir, "The data folder")->capture_default_str();
    check->add_option("--art", artDir, "The built art folder (atlases and controllers)");
    // The macro returns from Run by itself on a parse error and on --help or --version, so Check
    // runs only with valid arguments.
    CLI11_PARSE(cli, argc, argv);
    return Check(dataDir, artDir);
}

}  // namespace

int main(int argc, char** argv) {
    return base::RunProgram("skyfray-content", argc, argv, Run);
}
