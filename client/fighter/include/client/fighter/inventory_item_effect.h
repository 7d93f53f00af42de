// What a consumable item does to the fighter it is used on: a bean restores life and, on the
// local fighter, energy and soul points; a power-up adds its attributes and its outfit
// element for the rest of this life.
#pragma once

class BaseInventoryItem;
class BasePlayerInstance;

// BaseInventoryItem.Configure.
void ConfigureItem(const BaseInventoryItem& item, BasePlayerInstance& fighter);
