#pragma once
// The backend's endpoint calls. Only UpdateGcmApi (the push-token registration) is live in this game;
// the others belong to the same backend and keep their request shapes for it.
#include <functional>
#include <optional>
#include <string>

#include "backend/api_records.h"
#include "backend/base_api.h"

namespace decant {

class UpdateGcmApi : public SingleTonApi<UpdateGcmApi, ApiResultOb> {
  public:
    std::string platform = "ANDROID";
    // Registers the push token stored under "get_gcm_id" for this device.
    void update();

  protected:
    void OnError(const std::string& error) override;
    void Process(const ApiResultOb& data) override;
};

class LoginApi : public SingleTonApi<LoginApi, LoginResultOb> {
  public:
    std::string platform = "ANDROID";
    // type 1 Google, 2 Game Center, 3 Facebook; any other type sends no id.
    void login(int type, const std::string& userId, const std::string& userName,
               std::function<void(std::optional<LoginResultOb>)> callback);

  protected:
    void OnError(const std::string& error) override;
    void Process(const LoginResultOb& data) override;
};

class UpdatePlayerApi : public SingleTonApi<UpdatePlayerApi, ApiResultOb> {
  public:
    void submit(const std::string& userId, const std::string& info, int currentCoin, int attackPower,
                int defendWarrior, int attackWarrior, int world, const std::string& username,
                std::function<void(std::optional<ApiResultOb>)> callBack);

  protected:
    void OnError(const std::string& error) override;
    void Process(const ApiResultOb& data) override;
};

class UpdateBattleApi : public SingleTonApi<UpdateBattleApi, ApiResultOb> {
  public:
    // othercoinlost is not sent (the backend never took it).
    void submit(const std::string& userId, int coin, int attack, const std::string& otherUserid,
                int othercoin, int othercoinlost, int otherAttack, const std::string& userwin,
                const std::string& otherTowerInfo, std::function<void(std::optional<ApiResultOb>)> callBack);

  protected:
    void OnError(const std::string& error) override;
    void Process(const ApiResultOb& data) override;
};

class CheckTowerInfoApi : public SingleTonApi<CheckTowerInfoApi, LoginResultOb> {
  public:
    void Check(const std::string& userId, std::function<void(std::optional<LoginResultOb>)> callBack);

  protected:
    void OnError(const std::string& error) override;
    void Process(const LoginResultOb& data) override;
};

class GetEnemyAttackApi : public SingleTonApi<GetEnemyAttackApi, GetOtherResultOb> {
  public:
    void Get(const std::string& userId, std::function<void(std::optional<GetOtherResultOb>)> callBack);

  protected:
    void OnError(const std::string& error) override;
    void Process(const GetOtherResultOb& data) override;
};

class GetEnemyRevengeApi : public SingleTonApi<GetEnemyRevengeApi, GetListRevengeResult> {
  public:
    void Get(const std::string& userId, std::function<void(std::optional<GetListRevengeResult>)> callBack);

  protected:
    void OnError(const std::string& error) override;
    void Process(const GetListRevengeResult& data) override;
};

}  // namespace decant
