// Loading the authored data folder: one JSON file per kind of record. Every reference
// between records is resolved once here, and the whole set is checked; a set with any
// issue is not for playing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/content/content_set.h"

namespace content {

struct ContentIssue {
    std::string file;
    std::string record;  // path of the record inside the file; empty for the whole file
    std::string message;

    // "file: record: message".
    std::string ToString() const;
};

struct LoadResult {
    // Whatever could be loaded, so that a checker can still report what it read; the game
    // uses it only when there are no issues.
    std::unique_ptr<ContentSet> content;
    std::vector<ContentIssue> issues;

    bool Ok() const { return content && issues.empty(); }
};

LoadResult LoadContent(const std::filesystem::path& dataDir);

// One line: how many records of each kind were loaded.
std::string Summary(const ContentSet& content);

}  // namespace content
