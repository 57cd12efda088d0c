#pragma once

namespace lapout {

// How a runner figure stands in one drawn frame: the angles of its joints and
// how its whole body is moved. Angles in degrees; a positive swing brings a
// limb forward (toward the way the figure faces), a positive bend folds a
// knee back or an elbow forward. Lengths in units of the runner's height.
struct FigurePose {
    float hipLeft = 0.0f;  // thigh swing
    float hipRight = 0.0f;
    float kneeLeft = 5.0f;  // shin bend, 0 straight
    float kneeRight = 5.0f;
    float shoulderLeft = 0.0f;  // upper arm swing
    float shoulderRight = 0.0f;
    float elbowLeft = 20.0f;  // forearm bend
    float elbowRight = 20.0f;
    float armSpread = 8.0f;  // both arms raised sideways from the body
    float lean = 0.0f;       // torso pitch, forward positive
    float headTilt = 0.0f;   // head pitch, down positive
    float bob = 0.0f;        // the whole figure rises by this much (height units)
    float squash = 1.0f;     // vertical scale, volume kept: < 1 squashed, > 1 stretched
    float turn = 0.0f;       // degrees added to the facing (turning round, dancing)
    float flip = 0.0f;       // degrees the whole figure pitches about its middle (a flip)
};

}  // namespace lapout
