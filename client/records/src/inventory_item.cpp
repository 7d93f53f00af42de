/*
 * Applies an item to whoever receives it: health items raise only the flagged values, outfit items
 * hand over their outfit.
 */
#include "client/records/inventory_item.h"

void HealthInventoryItem::Configure(IItemReceiver& fighter) const {
    if (increaseLife) fighter.IncreaseLife(lifeValue);
    if (increaseMP) fighter.IncreaseEnergy(mpValue);
    if (increaseST) fighter.IncreaseSoulPoints(stValue);
}

void OutfitInventoryItem::Configure(IItemReceiver& fighter) const {
    fighter.InsertOutfit(outfitData, data);
}
