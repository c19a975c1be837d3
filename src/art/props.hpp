/*
 * Builders for the scenery props, each returning a Prop by value with its colours fixed by the
 * arguments. A placement carries no colour, so a second colour takes a second call and a second
 * prop.
 */
#pragma once
// The prop designs the scenery sets use.
#include "art/scenery.hpp"

namespace art::props {

Prop RoundTree(Color leaves);
Prop PineTree(Color needles, Color snow);
Prop Bush(Color leaves, Color berries);
Prop Flower(Color petals);
Prop Stone(Color colour, uint32_t seed);
Prop Cloud();
Prop Cactus(Color colour, Color flower);
Prop Mesa(Color colour);
Prop IceBlock(Color colour);
Prop Snowman();
Prop Crystal(Color colour);
Prop Lollipop(Color swirl);
Prop Gumdrop(Color colour);
Prop Donut(Color frosting);
Prop Cupcake(Color frosting);
Prop Lamp(Color light);
Prop Bench();
Prop Firefly(Color light);
Prop PalmTree();
Prop Umbrella(Color canopy);
Prop BeachBall();
Prop Starfish(Color colour);

}  // namespace art::props
