#pragma once
// The backend's answer records, decoded from JSON objects by field name. A field the object lacks
// keeps its default; a field of the wrong type (for ints: anything but an integer within 32 bits),
// or an answer that is not an object, throws (and the endpoint's OnError runs).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace decant {

struct ApiResultOb {
    std::string message;
    int status = 0;
};
struct LogInstallOb {
    std::string message;
    int status = 0;
};
struct BaseBuildingOb {
    int id = 0;
    int level = 0;
    int levellost = 0;
};
struct OtherAttack {
    std::string deviceid;
    std::string name;
    std::string userid;
    int type = 0;
};
struct LoginResultOb {
    int status = 0;
    std::string message;
    int currentcoin = 0;
    int coinlost = 0;
    int attack = 0;
    int world = 0;
    std::vector<BaseBuildingOb> playerbuilding;
    std::vector<OtherAttack> listattack;
};
struct EnemyObject {
    std::string otheruserid;
    std::string otherusername;
    std::string otheruserdeviceid;
    int defendwarrior = 0;
    int type = 0;
};
struct GetOtherResultOb {
    std::vector<EnemyObject> players;
    int status = 0;
    std::string message;
};
struct EnemyRevengerObj {
    std::string name;
    std::string deviceid;
    std::string userid;
    int type = 0;
    int attack = 0;
    int coin = 0;
    int world = 0;
    int defendwarrior = 0;
    std::vector<BaseBuildingOb> playerbuilding;
};
struct GetListRevengeResult {
    std::vector<EnemyRevengerObj> listattack;
    int status = 0;
};

namespace api_json {
// Sets `out` from the member `name` when present and not null.
template <class V>
void Field(const nlohmann::json& j, const char* name, V& out) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the answer is not a JSON object", &j);
    auto it = j.find(name);
    if (it != j.end() && !it->is_null()) it->get_to(out);
}
// A text field is moved out of the decoder's document, not copied: the document is the decoder's own
// temporary (SingleTonApi parses each answer into a fresh one), and a message may be megabytes.
inline void Field(const nlohmann::json& j, const char* name, std::string& out) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the answer is not a JSON object", &j);
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string())
        throw nlohmann::json::type_error::create(
            302, std::string("\"") + name + "\" must be a string, not " + it->type_name(), &*it);
    out = std::move(const_cast<nlohmann::json&>(*it).get_ref<std::string&>());
}
// An int field takes only a JSON integer that fits: get_to(int) would take true, 1.9 or 2^32 + 1
// as 1, and a status read that way would count a refusal as a success.
inline void Field(const nlohmann::json& j, const char* name, int& out) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the answer is not a JSON object", &j);
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_number_integer())
        throw nlohmann::json::type_error::create(
            302, std::string("\"") + name + "\" must be an integer, not " + it->type_name(), &*it);
    const bool fits = it->is_number_unsigned()
                          ? it->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                          : it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX;
    if (!fits)
        throw nlohmann::json::out_of_range::create(
            406, std::string("\"") + name + "\" is out of range: " + it->dump(), &*it);
    out = static_cast<int>(it->get<int64_t>());
}
}  // namespace api_json

#define DECANT_API_FIELD(name) api_json::Field(j, #name, r.name)

inline void from_json(const nlohmann::json& j, ApiResultOb& r) {
    DECANT_API_FIELD(message);
    DECANT_API_FIELD(status);
}
inline void from_json(const nlohmann::json& j, LogInstallOb& r) {
    DECANT_API_FIELD(message);
    DECANT_API_FIELD(status);
}
inline void from_json(const nlohmann::json& j, BaseBuildingOb& r) {
    DECANT_API_FIELD(id);
    DECANT_API_FIELD(level);
    DECANT_API_FIELD(levellost);
}
inline void from_json(const nlohmann::json& j, OtherAttack& r) {
    DECANT_API_FIELD(deviceid);
    DECANT_API_FIELD(name);
    DECANT_API_FIELD(userid);
    DECANT_API_FIELD(type);
}
inline void from_json(const nlohmann::json& j, LoginResultOb& r) {
    DECANT_API_FIELD(status);
    DECANT_API_FIELD(message);
    DECANT_API_FIELD(currentcoin);
    DECANT_API_FIELD(coinlost);
    DECANT_API_FIELD(attack);
    DECANT_API_FIELD(world);
    DECANT_API_FIELD(playerbuilding);
    DECANT_API_FIELD(listattack);
}
inline void from_json(const nlohmann::json& j, EnemyObject& r) {
    DECANT_API_FIELD(otheruserid);
    DECANT_API_FIELD(otherusername);
    DECANT_API_FIELD(otheruserdeviceid);
    DECANT_API_FIELD(defendwarrior);
    DECANT_API_FIELD(type);
}
inline void from_json(const nlohmann::json& j, GetOtherResultOb& r) {
    DECANT_API_FIELD(players);
    DECANT_API_FIELD(status);
    DECANT_API_FIELD(message);
}
inline void from_json(const nlohmann::json& j, EnemyRevengerObj& r) {
    DECANT_API_FIELD(name);
    DECANT_API_FIELD(deviceid);
    DECANT_API_FIELD(userid);
    DECANT_API_FIELD(type);
    DECANT_API_FIELD(attack);
    DECANT_API_FIELD(coin);
    DECANT_API_FIELD(world);
    DECANT_API_FIELD(defendwarrior);
    DECANT_API_FIELD(playerbuilding);
}
inline void from_json(const nlohmann::json& j, GetListRevengeResult& r) {
    DECANT_API_FIELD(listattack);
    DECANT_API_FIELD(status);
}

#undef DECANT_API_FIELD

}  // namespace decant
