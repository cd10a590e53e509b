#pragma once
// Readers of the records inside a car asset. Field names in the JSON are the record's field names.
#include <string_view>
#include <vector>

#include "car/definition/CarColorPreset.h"
#include "car/definition/CarConfig.h"
#include "car/definition/CarTemplateData.h"
#include "car/definition/WingPreset.h"

class JsonFields;

void ReadCarTemplate(JsonFields& fields, CarTemplateData& out);
void ReadCarConfig(JsonFields& fields, CarConfig& out);
// A list of stages [{"Cost": 1200, "Increase": 15}, ...]; the track keeps its type.
void ReadCarTuning(JsonFields& fields, std::string_view key, CarTuning& out);
void ReadColorList(JsonFields& fields, std::string_view key, std::vector<CarColorPreset>& out);
void ReadWing(JsonFields& fields, WingPreset& out);
