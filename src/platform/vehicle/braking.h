#pragma once

namespace platform {

// Where something seen ahead stands against the path a car will drive: `along` the path from the car's
// front (metres, to the thing's centre), `lateral` off the path's centre line (metres, positive right), and
// how fast it moves across the path (m/s, positive right). `alongHalf` and `lateralHalf` are its half
// extents in those two directions.
struct PathObstacle {
    float along = 0;
    float lateral = 0;
    float lateralSpeed = 0;
    float alongHalf = 0;
    float lateralHalf = 0;
};

// The driver's braking maths, kept apart from the driving so that it can be checked number by number.
struct Braking {
    // The fastest a car may go (km/h) and still stop within `gap` metres braking at `deceleration` m/s².
    static float SpeedToStopWithin(float gap, float deceleration);

    // How far ahead (metres, to its near face, never below 0) the obstacle blocks a car whose sides are
    // `corridor` metres either side of the path, or +infinity when it does not. It blocks when it stands in
    // the corridor now, or when its course across the path takes it into the corridor (or over it) before
    // the car gets there, followed for at most `foresight` seconds: a person stepping off the kerb into the
    // lane is braked for before they are in front of the bumper. `speed` is the car's, m/s.
    static float BlockingDistance(const PathObstacle& o, float speed, float corridor, float foresight);

    // The brake pedal (0..1) for a car at `speed` km/h that must come down to `target` km/h because of
    // something in its way: firm from the first km/h too fast, full well before the gap is gone, so the car
    // keeps to the slowing it planned instead of lagging behind it into the obstacle.
    static float PedalFor(float speed, float target);
};

}  // namespace platform
