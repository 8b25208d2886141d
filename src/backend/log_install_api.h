#pragma once
// The install report: package name, advertising id and country, sent until the backend once says
// status 1 ("key_is_check_install" = 10), at most three answers that say otherwise (0..2 counts
// them), and at most one failed request per run.
#include <string>

#include "backend/api_records.h"
#include "backend/base_api.h"

namespace decant {

class LogInstallApi : public SingleTonApi<LogInstallApi, LogInstallOb> {
  public:
    static inline std::string packageName = "org.decant.game";

    bool isRequesting = false;
    // Sends the report when it is due.
    void check();

  protected:
    void OnError(const std::string& error) override;
    void Process(const LogInstallOb& data) override;
};

}  // namespace decant
