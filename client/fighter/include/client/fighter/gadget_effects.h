// The effects of a picked-up gadget on the local fighter, by gadget id, as the global
// tables list them: 0 health, 1 the next transformation, 2 energy; any other id nothing.
#pragma once

class PlayerInstance;

inline constexpr float kGadgetHealth = 0.3f;
inline constexpr float kGadgetEnergy = 0.5f;

// Others.SetGadget, on the fighter the on-screen controls drive.
void SetGadget(PlayerInstance& fighter, int gadgetId);
