/*
 * Builds the request for each backend call and routes its answer. A public method stores the
 * caller's callback where it takes one, then joins the base address, the endpoint path and the
 * query fields, and hands the result to PostRequest. Answers come back through Process as a typed
 * record and errors through OnError, which passes them to FailCaller. Each object has one callBack
 * slot, so a second call made before the first is answered replaces the first caller's callback.
 */
#include "backend/api_endpoints.h"

#include "backend/game_helper.h"
#include "platform/prefs.h"

namespace decant {
namespace {
// Plain joining with no separator added, so the configured base address and path must already fit
// together, including whatever has to stand before the first query field.
std::string AppPrefix(const std::string& path) {
    return ApiManager::baseAppUrl + path;
}
}  // namespace

// Takes no callback and leaves callBack as it is. A token not yet stored is sent as an empty gcm
// field.
void UpdateGcmApi::update() {
    PostRequest(AppPrefix(ApiManager::UpdateGcmId) + "platform=" + platform +
                "&userid=" + GameHelper::deviceId() + "&gcm=" + engine::Prefs::GetString("get_gcm_id", ""));
}
void UpdateGcmApi::OnError(const std::string& error) {
    FailCaller(error);
}
// Only status 1 records the registration as done; the callback, if set, gets the record whatever
// its status.
void UpdateGcmApi::Process(const ApiResultOb& data) {
    if (data.status == 1) engine::Prefs::SetInt("mem_send_gcm_ok", 1);
    if (callBack) callBack(data);
}

// The callback is stored before the request goes out, so it is in place when the answer arrives.
void LoginApi::login(int type, const std::string& userId, const std::string& userName,
                     std::function<void(std::optional<LoginResultOb>)> callback) {
    callBack = std::move(callback);
    std::string idPart;
    // At most one of these matches: type 2 with id abc adds "&gamecenterid=abc", while type 0
    // leaves idPart empty and the login rests on the device id.
    if (type == 1) idPart = "&googleid=" + userId;
    if (type == 2) idPart = "&gamecenterid=" + userId;
    if (type == 3) idPart = "&fbid=" + userId;
    // The user name is escaped because a space or an ampersand in it would otherwise break up the
    // query.
    PostRequest(AppPrefix(ApiManager::Login) + "platform=" + platform +
                "&deviceid=" + GameHelper::deviceId() + idPart + "&username=" + UrlEscape(userName) +
                "&gcm=" + engine::Prefs::GetString("get_gcm_id", ""));
}
void LoginApi::OnError(const std::string& error) {
    FailCaller(error);
}
void LoginApi::Process(const LoginResultOb& data) {
    if (callBack) callBack(data);
}

// The numbers and the name travel in the query, while info is passed separately as PostRequest's
// second argument.
void UpdatePlayerApi::submit(const std::string& userId, const std::string& info, int currentCoin,
                             int attackPower, int defendWarrior, int attackWarrior, int world,
                             const std::string& username,
                             std::function<void(std::optional<ApiResultOb>)> cb) {
    callBack = std::move(cb);
    PostRequest(AppPrefix(ApiManager::UpdatePlayerInfo) + "&userid=" + userId +
                    "&currentcoin=" + std::to_string(currentCoin) + "&attack=" + std::to_string(attackPower) +
                    "&defendwarrior=" + std::to_string(defendWarrior) +
                    "&attackwarrior=" + std::to_string(attackWarrior) + "&world=" + std::to_string(world) +
                    "&username=" + username,
                info);
}
void UpdatePlayerApi::OnError(const std::string& error) {
    FailCaller(error);
}
void UpdatePlayerApi::Process(const ApiResultOb& data) {
    if (callBack) callBack(data);
}

// Follows the same split as UpdatePlayerApi: both players' ids, coins and attack values and the
// winner's id go in the query, and otherTowerInfo goes as the second argument.
void UpdateBattleApi::submit(const std::string& userId, int coin, int attack, const std::string& otherUserid,
                             int othercoin, int othercoinlost, int otherAttack, const std::string& userwin,
                             const std::string& otherTowerInfo,
                             std::function<void(std::optional<ApiResultOb>)> cb) {
    (void)othercoinlost;
    callBack = std::move(cb);
    PostRequest(AppPrefix(ApiManager::UpdateBattleInfo) + "&userid=" + userId +
                    "&coin=" + std::to_string(coin) + "&attack=" + std::to_string(attack) +
                    "&otheruserid=" + otherUserid + "&othercoin=" + std::to_string(othercoin) +
                    "&otherattack=" + std::to_string(otherAttack) + "&useridwin=" + userwin,
                otherTowerInfo);
}
void UpdateBattleApi::OnError(const std::string& error) {
    FailCaller(error);
}
void UpdateBattleApi::Process(const ApiResultOb& data) {
    if (callBack) callBack(data);
}

// The answer is parsed as the same record type as a login, so callers read both alike.
void CheckTowerInfoApi::Check(const std::string& userId,
                              std::function<void(std::optional<LoginResultOb>)> cb) {
    callBack = std::move(cb);
    PostRequest(AppPrefix(ApiManager::GetTowerInfo) + "&userid=" + userId);
}
void CheckTowerInfoApi::OnError(const std::string& error) {
    FailCaller(error);
}
void CheckTowerInfoApi::Process(const LoginResultOb& data) {
    if (callBack) callBack(data);
}

// Sends just the player's id; no opponent is named in the request.
void GetEnemyAttackApi::Get(const std::string& userId,
                            std::function<void(std::optional<GetOtherResultOb>)> cb) {
    callBack = std::move(cb);
    PostRequest(AppPrefix(ApiManager::GetTower4Attack) + "&userid=" + userId);
}
void GetEnemyAttackApi::OnError(const std::string& error) {
    FailCaller(error);
}
void GetEnemyAttackApi::Process(const GetOtherResultOb& data) {
    if (callBack) callBack(data);
}

void GetEnemyRevengeApi::Get(const std::string& userId,
                             std::function<void(std::optional<GetListRevengeResult>)> cb) {
    callBack = std::move(cb);
    PostRequest(AppPrefix(ApiManager::GetTowerRevenge) + "&userid=" + userId);
}
void GetEnemyRevengeApi::OnError(const std::string& error) {
    FailCaller(error);
}
// An empty std::function throws when called, hence the test before use here and in the other
// Process methods.
void GetEnemyRevengeApi::Process(const GetListRevengeResult& data) {
    if (callBack) callBack(data);
}

}  // namespace decant
