#pragma once

#include "core/datasets/qyv_data_set.h"

#include <QString>
#include <optional>

// The rule for samples under the detection limit from the General values: the text
// "UndetectableValues" ("Include", "SetToZero", "Skip", compared exactly) decides; any other text
// keeps what the older Boolean "Set Undectable Values To Zero" gave; with neither, uvInclude.
TUndetectableValues UndetectableValuesSetting(const std::optional<bool> &OlderSetToZero,
                                              const std::optional<QString> &Text);
QString UndetectableValuesText(TUndetectableValues Value);
