#pragma once

namespace lapout {

class PreferenceStore;

// One win's worth of saved progress toward the next level. Each win adds
// 1 / "Next Level" to "Progress"; reaching the level-up threshold (0.9, not 1)
// moves both level numbers up by one and starts the progress over at exactly 0,
// dropping any excess. A level-up writes "Current Level", "Next Level" and
// "Progress" in that order as one group, so a crash never leaves half a
// level-up behind; any other win writes "Progress" only.
//
// Damaged stored values are read as what the game could have written: a
// "Next Level" below 2 counts as 2, and a "Progress" that is NaN, negative or
// not below the threshold counts as 0. Reading never rewrites them; the next
// write does. The level numbers stop at the largest 32-bit integer.
//
// Everything is 32-bit float arithmetic on values read back from the store,
// so the number of wins per level is what those sums give (ten steps of 0.1
// are not needed at "Next Level" 10: nine already pass 0.9).
void AdvanceProgress(PreferenceStore& store);

}  // namespace lapout
