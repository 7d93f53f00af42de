// The local player's own fighter: the controllers only it has, and the state flags through
// which they gate one another. Every flag is false and every amount 0 at creation.
#pragma once

#include "client/fighter/base_player_instance.h"

class PlayerCommand;
class ControllerJump;
class ControllerMovement;
class ControllerFly;
class ControllerRigidbody;
class ControllerCharging;
class ControllerBlock;
class ControllerCombat;
class ControllerDeath;
class ControllerUpdate;
class ITechniqueCommands;

class PlayerInstance : public BasePlayerInstance {
public:
    PlayerInstance* Local() override { return this; }

    PlayerCommand* Controller() const { return _controller; }
    ::ControllerJump* ControllerJump() const { return _controllerJump; }
    ::ControllerMovement* ControllerMovement() const { return _controllerMovement; }
    ::ControllerFly* ControllerFly() const { return _controllerFly; }
    ::ControllerRigidbody* ControllerRigidbody() const { return _controllerRigidbody; }
    ::ControllerCharging* ControllerCharging() const { return _controllerCharging; }
    ::ControllerBlock* ControllerBlock() const { return _controllerBlock; }
    ::ControllerCombat* ControllerCombat() const { return _controllerCombat; }
    ITechniqueCommands* ControllerTechnique() const { return _controllerTechniques; }
    ::ControllerDeath* ControllerDeath() const { return _controllerDeath; }
    ::ControllerUpdate* ControllerUpdate() const { return _controllerUpgrade; }

    PlayerCommand* _controller = nullptr;
    PlayerConfiguration* _configuration = nullptr;
    ::ControllerJump* _controllerJump = nullptr;
    ::ControllerMovement* _controllerMovement = nullptr;
    ::ControllerFly* _controllerFly = nullptr;
    ::ControllerRigidbody* _controllerRigidbody = nullptr;
    ::ControllerCharging* _controllerCharging = nullptr;
    ::ControllerBlock* _controllerBlock = nullptr;
    ::ControllerCombat* _controllerCombat = nullptr;
    // The fighter's ControllerTechnique, through the commands the input gate gives it.
    ITechniqueCommands* _controllerTechniques = nullptr;
    ::ControllerDeath* _controllerDeath = nullptr;
    // The fighter's own frame dispatcher.
    ::ControllerUpdate* _controllerUpgrade = nullptr;

    // State flags.
    bool Fly = false;
    // Rising from a jump, until the ground contact changes.
    bool OnJump = false;
    bool Grounded = false;
    bool RightButtonPressed = false;
    bool LeftButtonPressed = false;
    bool OnCombat = false;
    bool OnTechnique = false;
    // A held technique is out; moving or jumping ends it.
    bool OnTechniqueCallback = false;
    // Never cleared: a respawn brings a new fighter.
    bool Dead = false;
    bool Charging = false;
    bool OnBlock = false;
    // Energy, filled by charging to about 10.
    float ChargeEnergy = 0;
    // Soul points, 0 to 10.
    float ChargeSP = 0;
};

// What the input gate asks of the fighter's ControllerTechnique.
class ITechniqueCommands {
public:
    virtual ~ITechniqueCommands() = default;
    // The selected technique.
    virtual void RequestTechnique() = 0;
    virtual void RequestTechnique(int index) = 0;
    virtual void RequestSmallBlast() = 0;
    virtual void ChangeTechnique() = 0;
    // Ends a held technique.
    virtual void OnFinishTechnique() = 0;
};
