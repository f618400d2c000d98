#include "shell/main/data_road/data_road_part.h"

#include "plot/motor/undo_objects_list.h"

#include <utility>

TDataRoadPart::TDataRoadPart() = default;

TDataRoadPart::~TDataRoadPart() = default;

void TDataRoadPart::SetUndoList(std::unique_ptr<TUndoObjectsList> Value) { FUndoList = std::move(Value); }
