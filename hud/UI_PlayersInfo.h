#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

struct TemplateAsset;
class UI_PlayerInfo;

// The roster: one row per runner, in the order the scene lists the runners,
// built on the first frame once every runner carries its final name. Rows are
// never removed or reordered; an eliminated runner's row turns dead.
class UI_PlayersInfo : public Component {
  public:
    // The last roster created; reads as absent once its object is gone.
    static Ref<UI_PlayersInfo> instance;

    ObjectRef infoPanel;
    const TemplateAsset* infoTemplate = nullptr;

    void OnCreate() override;
    void OnFirstFrame() override;

    // Marks the first row holding exactly this name; later rows with the
    // same name are never looked at. An unknown name changes nothing.
    void UpdateDeadInfo(const std::string& name);

    const std::vector<Ref<UI_PlayerInfo>>& Entries() const { return entries; }

  private:
    void AddRow(const std::string& runnerName);

    std::vector<Ref<UI_PlayerInfo>> entries;
};

}  // namespace lapout
