#pragma once
// What the race's traffic has done so far, for the race's results and telemetry: the traffic
// spawner implements it and provides it on the engine while alive (Provide<TrafficStatistics>).
// Without a spawner every count is 0.
class TrafficStatistics {
public:
    virtual ~TrafficStatistics() = default;
    virtual int TrafficAlive() const = 0;     // traffic cars on the road now
    virtual int TrafficSpawned() const = 0;   // cars handed out so far this race
    virtual int TrafficAliveMax() const = 0;  // the most alive at once
    virtual int PoolInstances() const = 0;    // car objects the pool has made
};
