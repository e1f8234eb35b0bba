/*
 * Makes the language manager known to an engine's component registry, which is all the kit
 * installs.
 */
#include "platform/l10n/l10n_components.h"

#include "platform/core/engine.h"
#include "platform/l10n/language_manager.h"

namespace trackway {

void RegisterLocalizationComponents(ComponentRegistry& registry) { registry.Register<LanguageManager>(); }

void InstallLocalization(Engine& engine) { RegisterLocalizationComponents(engine.components()); }

}  // namespace trackway
