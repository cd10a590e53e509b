/*
 * Turns a traffic level into its name; 5 gives "High", while 3, a gap in the values, gives "3".
 */
#include "car/MaxTrafficCars.h"

std::string MaxTrafficCarsName(int traffic) {
    switch (static_cast<MaxTrafficCars>(traffic)) {
        case MaxTrafficCars::None:
            return "None";
        case MaxTrafficCars::Low:
            return "Low";
        case MaxTrafficCars::Medium:
            return "Medium";
        case MaxTrafficCars::High:
            return "High";
    }
    return std::to_string(traffic);
}
