#pragma once
// The five upgrade tracks of a car, in the car framework's global namespace. It sits below both the
// car definitions (which tune by it) and the profile (which stores it per car), so that the two
// share one type; the values are written to profile files and never change.
enum class CarTuningType : int { Power = 0, TopSpeed = 1, Control = 2, Braking = 3, Durability = 4 };

// The member of a record with one field per track (`Power`, `TopSpeed`, `Control`, `Braking`,
// `Durability`), such as a car's tuning tables or a profile's upgrade levels. An out-of-range
// value (a cast from stored data) answers `Power`.
template <class Record>
auto& TuningTrackOf(Record& record, CarTuningType type) {
    switch (type) {
        case CarTuningType::Power:
            return record.Power;
        case CarTuningType::TopSpeed:
            return record.TopSpeed;
        case CarTuningType::Control:
            return record.Control;
        case CarTuningType::Braking:
            return record.Braking;
        case CarTuningType::Durability:
            return record.Durability;
    }
    return record.Power;
}
