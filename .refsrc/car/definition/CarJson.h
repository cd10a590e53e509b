#pragma once
// Readers of the records inside a car asset. Field names in the JSON are the record's field names.
#include <string_view>
#include <vector>

#include "car/definition/CarColorPreset.h"
#include "car/definition/CarConfig.h"
#include "car/definition/CarTemplateData.h"
#include "car/definition/WingPreset.h"

class AssetFields;

void ReadCarTemplate(AssetFields& fields, CarTemplateData& out);
void ReadCarConfig(AssetFields& fields, CarConfig& out);
// A list of stages [{"Cost": 1200, "Increase": 15}, ...]; the track keeps its type.
void ReadCarTuning(AssetFields& fields, std::string_view key, CarTuning& out);
void ReadColorList(AssetFields& fields, std::string_view key, std::vector<CarColorPreset>& out);
void ReadWing(AssetFields& fields, WingPreset& out);
