/*
 * Publishes the dialog's part references as named fields; the spawner reads them right after
 * instantiating a template and passes each to a styling helper.
 */
#include "services/tarnix_privacy_dialog_data.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace game {

void TarnixPrivacyDialogData::Describe(platform::Fields& f) {
    f("Background", Background);
    f("AcceptButton", AcceptButton);
    f("AcceptButtonText", AcceptButtonText);
    f("LinkButtonText", LinkButtonText);
    f("TitleText", TitleText);
    f("BodyText", BodyText);
    f("CloseButton", CloseButton);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TarnixPrivacyDialogData)
