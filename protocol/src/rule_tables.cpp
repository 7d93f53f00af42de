/*
 * Reads the two authored JSON files into RuleTables and stops at the first fault. LoadRuleTables
 * parses each file and passes its root to ReadMapRules or ReadRuleCodes, which check every entry
 * before keeping it. Faults are worded as a path inside the document, and LoadRuleTables puts the
 * file name in front; ReadJson names the file itself, so its errors pass through unchanged.
 */
#include "protocol/rule_tables.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace protocol {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Paths and messages read as those of the client's content loader, so that an author sees one
// wording whichever program reports the fault: `mapList[1] (id "one").id: expected a whole number`.
std::string RecordLabel(const json& element) {
    // The label is built before the callers check the element's type, so anything but an object
    // has to be accepted here and simply gets no label.
    if (!element.is_object()) {
        return {};
    }
    // The first key holding a text or a whole number wins. With "id" 3.5 and "name" "Dock" the id
    // is passed over and the label is (name "Dock").
    for (const char* key : {"id", "Id", "name", "Name"}) {
        auto it = element.find(key);
        if (it != element.end() && it->is_string()) {
            return std::string(" (") + key + " \"" + it->get<std::string>() + "\")";
        }
        if (it != element.end() && it->is_number_integer()) {
            return std::string(" (") + key + " " + it->dump() + ")";
        }
    }
    return {};
}

// An empty record stands for the root of the document, where a prefix would leave a stray colon.
base::Error Fault(const std::string& record, const std::string& message) {
    return base::Error{record.empty() ? message : record + ": " + message};
}

// The array member `key` of an object, or why not.
base::Result<const json*> Array(const json& parent, const std::string& path, const char* key) {
    if (!parent.is_object()) {
        return Fault(path, "expected an object");
    }
    auto it = parent.find(key);
    if (it == parent.end()) {
        return Fault(path, std::string("missing member \"") + key + "\"");
    }
    if (!it->is_array()) {
        // At the root the key alone is the path, so the message starts "mapList:" and not
        // ".mapList:".
        return Fault(path.empty() ? key : path + "." + key, "expected an array");
    }
    // Points into parent, so the result is valid only while that document lives and is not
    // changed.
    return &*it;
}

// A whole-number member of a record, or why not.
base::Result<std::int32_t> Int32(const json& record, const std::string& path, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) {
        return Fault(path, std::string("missing member \"") + key + "\"");
    }
    if (!it->is_number_integer()) {
        return Fault(path + "." + key, "expected a whole number");
    }
    // The unsigned case is separate because a huge value read as signed could wrap into range.
    // 3000000000 is whole but above INT32_MAX, so it is reported as out of range.
    const bool fits = it->is_number_unsigned() ? it->get<std::uint64_t>() <= INT32_MAX
                                               : it->get<std::int64_t>() >= INT32_MIN &&
                                                     it->get<std::int64_t>() <= INT32_MAX;
    if (!fits) {
        return Fault(path + "." + key, "number out of range");
    }
    return it->get<std::int32_t>();
}

// Gives paths such as mapList[1] (id 7), with the index counted from 0.
std::string ElementPath(const char* list, std::size_t index, const json& element) {
    return std::string(list) + "[" + std::to_string(index) + "]" + RecordLabel(element);
}

// Keeps the codes in file order, repeats included. An empty array is accepted and gives an empty
// list.
base::Result<std::vector<std::string>> Codes(const json& root, const char* list) {
    auto entries = Array(root, "", list);
    if (!entries) {
        return base::Error{entries.Reason()};
    }
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < entries.Value()->size(); ++i) {
        const json& entry = (*entries.Value())[i];
        const std::string path = ElementPath(list, i, entry);
        if (!entry.is_object()) {
            return Fault(path, "expected an object");
        }
        auto code = entry.find("properly");
        if (code == entry.end()) {
            return Fault(path, "missing member \"properly\"");
        }
        if (!code->is_string()) {
            return Fault(path + ".properly", "expected a text");
        }
        codes.push_back(code->get<std::string>());
    }
    return codes;
}

base::Result<json> ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        return base::Error{path.string() + ": cannot be read"};
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        return base::Error{path.string() + ": not valid JSON"};
    }
    return root;
}

}  // namespace

// The pointer leads into maps, so it must not be used after that vector changes or the tables are
// gone.
const MapRules* RuleTables::FindMap(std::int32_t id) const {
    auto it =
        std::find_if(maps.begin(), maps.end(), [id](const MapRules& m) { return m.id == id; });
    return it == maps.end() ? nullptr : &*it;
}

bool HasCode(const std::vector<std::string>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

base::Result<std::vector<MapRules>> ReadMapRules(const json& root) {
    auto list = Array(root, "", "mapList");
    if (!list) {
        return base::Error{list.Reason()};
    }
    std::vector<MapRules> maps;
    for (std::size_t i = 0; i < list.Value()->size(); ++i) {
        const json& record = (*list.Value())[i];
        const std::string path = ElementPath("mapList", i, record);
        // Int32 looks members up without checking the type, so a non-object would be reported
        // there as a missing member.
        if (!record.is_object()) {
            return Fault(path, "expected an object");
        }
        auto id = Int32(record, path, "id");
        if (!id) {
            return base::Error{id.Reason()};
        }
        // Required, not defaulted: the server refuses rooms above it, so a map without it
        // would be playable on one side and not on the other.
        auto players = Int32(record, path, "playerQuantity");
        if (!players) {
            return base::Error{players.Reason()};
        }
        if (players.Value() < 1) {
            return Fault(path + ".playerQuantity", "a map holds at least one player");
        }
        // Repeated ids are not refused; FindMap then returns the earlier record.
        maps.push_back({id.Value(), players.Value()});
    }
    return maps;
}

base::Result<RuleCodes> ReadRuleCodes(const json& root) {
    RuleCodes codes;
    // Each list name is paired with the member of codes it fills, so all four go through the same
    // checks in this order.
    for (auto [list, into] :
         {std::pair{"gameModeList", &codes.gameModes}, std::pair{"matchList", &codes.matches},
          std::pair{"characterTypeList", &codes.characterTypes},
          std::pair{"gameTypeList", &codes.gameTypes}}) {
        auto read = Codes(root, list);
        if (!read) {
            return base::Error{read.Reason()};
        }
        *into = std::move(read).Value();
    }
    auto colours = Array(root, "", "colorProps");
    if (!colours) {
        return base::Error{colours.Reason()};
    }
    // Only the number of entries is kept; their contents are not checked.
    codes.nicknameColours = colours.Value()->size();
    return codes;
}

base::Result<RuleTables> LoadRuleTables(const fs::path& directory) {
    RuleTables tables;
    const fs::path mapsPath = directory / "maps.json";
    auto maps = ReadJson(mapsPath);
    if (!maps) {
        return base::Error{maps.Reason()};
    }
    auto mapRules = ReadMapRules(maps.Value());
    if (!mapRules) {
        return base::Error{mapsPath.string() + ": " + mapRules.Reason()};
    }
    tables.maps = std::move(mapRules).Value();
    // ReadMapRules accepts an empty list, so the demand for at least one map is made here.
    if (tables.maps.empty()) {
        return base::Error{mapsPath.string() + ": mapList: lists no map, so no room can be made"};
    }

    const fs::path othersPath = directory / "others.json";
    auto others = ReadJson(othersPath);
    if (!others) {
        return base::Error{others.Reason()};
    }
    auto codes = ReadRuleCodes(others.Value());
    if (!codes) {
        return base::Error{othersPath.string() + ": " + codes.Reason()};
    }
    tables.codes = std::move(codes).Value();
    return tables;
}

fs::path DefaultDataDirectory() {
    // Passing an error code keeps these filesystem calls from throwing when the link cannot be
    // read; the function then falls through to the source tree's folder.
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // The first parent_path drops the program name and the second its folder: /usr/bin/game
        // leads to /usr/share/skyfray/data.
        fs::path installed = exe.parent_path().parent_path() / "share" / "skyfray" / "data";
        // Only maps.json is looked for, so an installed folder without others.json is still chosen
        // and LoadRuleTables then reports the file.
        if (fs::exists(installed / "maps.json", error)) {
            return installed;
        }
    }
    return SKYFRAY_SOURCE_DATA_DIR;
}

}  // namespace protocol
